/*
 * Turns a key script into the key codes console reads expect and replays them one by one.
 * read_file loads the bytes under a size limit, parse translates them in a single pass, and Script
 * hands the codes out in order until it throws KeysExhausted. The steps share no state; the caller
 * carries the text and the key vector from one to the next.
 */
#include "platform/console/keyscript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/base/utf8.h"

namespace console::keyscript {
namespace {

struct Named {
  const char* name;
  int key;
};

constexpr Named NAMES[] = {
    {"Esc", 27},
    {"Enter", 13},
    {"Space", 32},
    {"Tab", 9},
    {"BS", 8},
    {"LF", 10},
    {"lt", '<'},
    {"Up", console::EXTENDED | console::SC_UP},
    {"Down", console::EXTENDED | console::SC_DOWN},
    {"Left", console::EXTENDED | console::SC_LEFT},
    {"Right", console::EXTENDED | console::SC_RIGHT},
    {"PgUp", console::EXTENDED | console::SC_PGUP},
    {"PgDn", console::EXTENDED | console::SC_PGDN},
    {"Home", console::EXTENDED | console::SC_HOME},
    {"End", console::EXTENDED | console::SC_END},
    {"Ins", console::EXTENDED | console::SC_INS},
    {"Del", console::EXTENDED | console::SC_DEL},
};

// Returns -1 for an unknown name; case matters. Letters and function keys are computed: C-c gives
// 3, F10 gives SC_F1 + 9 = 68.
int named_key(const std::string& name) {
  for (const Named& n : NAMES)
    if (name == n.name) return n.key;
  if (name.size() == 3 && name[0] == 'C' && name[1] == '-' && name[2] >= 'a' && name[2] <= 'z')
    return name[2] - 'a' + 1;
  if (name.size() >= 2 && name[0] == 'F') {
    int f = 0;
    // Stopping once f passes 10 keeps a long run of digits from overflowing.
    for (size_t i = 1; i < name.size() && f <= 10; ++i) {
      if (name[i] < '0' || name[i] > '9') return -1;
      f = f * 10 + (name[i] - '0');
    }
    if (f >= 1 && f <= 10) return console::EXTENDED | (console::SC_F1 + f - 1);
  }
  return -1;
}

// Opens a regular file; -1 and the reason in why for anything else, refused
// before it is opened, and without blocking should it turn into a FIFO.
int open_regular(const std::string& path, std::string& why) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return why = std::strerror(errno), -1;
  if (!S_ISREG(info.st_mode)) return why = "not a regular file", -1;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return why = std::strerror(errno), -1;
  // The path may have come to name another file since stat, so the open descriptor is checked
  // again. Clearing the flags removes O_NONBLOCK for the reads that follow.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return why = "not a regular file", -1;
  }
  return fd;
}

// Reads fd to its end, but no more than MAX_SCRIPT + 1 bytes.
bool read_bounded(int fd, std::string& text) {
  char buf[65536];
  while (text.size() <= MAX_SCRIPT) {
    const ssize_t n = read(fd, buf, sizeof buf);
    // A signal that interrupts the read is no failure, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool read_file(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  error.clear();
  std::string why;
  const int fd = path == "-" ? STDIN_FILENO : open_regular(path, why);
  if (fd >= 0) {
    if (!read_bounded(fd, text))
      why = std::strerror(errno);
    else if (text.size() > MAX_SCRIPT)
      why = "larger than 16 MiB";
    // Standard input was not opened here and stays open.
    if (fd != STDIN_FILENO) close(fd);
  }
  if (why.empty()) return true;
  error = "cannot read the key script " + path + ": " + why;
  text.clear();
  return false;
}

bool parse(const std::string& script, std::vector<int>& out, std::string& error) {
  out.clear();
  int paste = 0;  // 0 outside a paste, else the flags of its next key
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '\n' || c == '\r') continue;
    int key;
    if (c != '<') {
      char32_t cp;
      // The loop's own ++i supplies the last byte of the step: a three-byte character at offset 5
      // leaves i at 7, and the next pass starts at 8.
      i += base::utf8::decode(script, i, cp) - 1;
      key = static_cast<int>(cp);
    } else {
      size_t close = script.find('>', i + 1);
      std::string name = close == std::string::npos ? "" : script.substr(i + 1, close - i - 1);
      key = named_key(name);
      // Only the tag that fits the current state matches, so a nested <Paste> or a stray </Paste>
      // ends as an unknown key name.
      if (name == (paste ? "/Paste" : "Paste")) {
        paste = paste ? 0 : console::PASTED | console::PASTE_START;
        i = close;
        continue;
      }
      if (key < 0) {
        error = "unknown key name at offset " + std::to_string(i) + " (write <lt> for a literal \"<\")";
        return false;
      }
      i = close;
    }
    out.push_back(key | paste);
    // Only the first key keeps PASTE_START: <Paste>ab</Paste> gives a with both flags, then b with
    // PASTED alone.
    if (paste) paste = console::PASTED;
  }
  if (paste) error = "<Paste> without </Paste>";
  return !paste;
}

int Script::next_key() {
  if (next_ >= keys_.size()) throw console::KeysExhausted{};
  return keys_[next_++];
}

}  // namespace console::keyscript
