#include "src/files/rescue.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/printable.h"
#include "platform/base/runtime.h"
#include "src/files/datafile.h"
#include "src/workspace.h"

namespace rescue {
namespace {

// The data file last loaded or saved, and the workspace as it left it.
std::string name;
Workspace stored;
bool have_stored = false;

// A name to write the rescue copy under, as the message shows it, and the
// rights the file gets (whatever the umask says).
struct Place {
  std::string base;
  std::string shown;
  mode_t mode;
};

// A complete rescue copy: the data file text, whether it differs from the
// snapshot, and the names to try in order.
struct Slot {
  std::string text;
  std::vector<Place> places;
  bool changed = false;
};

Slot slots[2];
// The workspace the last slot was made from; valid while fresh is true, so
// that a key that changed nothing costs a comparison instead of a formatting.
Workspace prepared;
bool fresh = false;
volatile sig_atomic_t current = -1;  // the slot the handler may read, -1 none
volatile sig_atomic_t written = 0;   // set once the handler has run

// --- Async-signal-safe helpers of the handler ------------------------------

void say(const char* text) { write_all(STDERR_FILENO, text, std::strlen(text)); }

// The rescue name when there is no data file, or its directory takes none.
constexpr char FALLBACK[] = "xydraw.save";

// The suffix of the k-th name: "" for k = 0, else "." and k.
void suffix(int k, char (&out)[16]) {
  char digits[12];
  size_t nd = 0;
  for (int v = k; v > 0; v /= 10) digits[nd++] = static_cast<char>('0' + v % 10);
  size_t at = 0;
  if (nd > 0) out[at++] = '.';
  while (nd > 0) out[at++] = digits[--nd];
  out[at] = '\0';
}

// Creates the first free name of base, base.1, base.2, ... and writes the text
// into it; the number k of the name written, or -1 (and no file) when none
// worked.
int write_new(const Place& place, const std::string& text, char (&end)[16]) {
  static char path[PATH_MAX];
  for (int k = 0; k < 1000; ++k) {
    suffix(k, end);
    const size_t size = std::strlen(end);
    if (place.base.size() + size >= sizeof path) return -1;
    std::memcpy(path, place.base.data(), place.base.size());
    std::memcpy(path + place.base.size(), end, size + 1);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    // The rights before the first byte: no one else reads a private file's copy meanwhile.
    const bool ok = fchmod(fd, place.mode) == 0 && write_all(fd, text.data(), text.size()) && fsync(fd) == 0;
    if (::close(fd) == 0 && ok) return k;
    ::unlink(path);
    return -1;
  }
  return -1;
}

}  // namespace

namespace {

// A device or FIFO keeps no copy to come back to: the earlier state still
// counts as the saved one.
bool keeps_copy(const char* path) {
  struct stat info;
  return !path[0] || (stat(path, &info) == 0 && S_ISREG(info.st_mode));
}

// The rights of the data file, which its copies keep; without one, the user's alone.
mode_t data_mode() {
  struct stat info;
  return !name.empty() && stat(name.c_str(), &info) == 0 ? info.st_mode & 0777 : 0600;
}

// Where a rescue copy may go, in order: beside the data file, then in the
// current directory, with the data file's rights, then in the home directory
// and the temporary directory, the user's alone.
std::vector<Place> places() {
  std::vector<Place> out;
  auto add = [&](const std::string& path, mode_t mode) { out.push_back({path, base::printable(path), mode}); };
  const mode_t mode = data_mode();
  if (!name.empty()) add(name + ".save", mode);
  add(FALLBACK, mode);
  if (const char* home = std::getenv("HOME"); home && *home) add(std::string(home) + "/" + FALLBACK, 0600);
  if (const char* temp = std::getenv("TMPDIR"); temp && *temp) add(std::string(temp) + "/" + FALLBACK, 0600);
  add(std::string("/tmp/") + FALLBACK, 0600);
  return out;
}

// The workspace now is the one in the file path.
void settle(const char* path) {
  if (!keeps_copy(path)) return;
  name = path;
  stored = ws;
  have_stored = true;
  fresh = false;
}

}  // namespace

void saved(const char* path) { settle(path); }

void loaded(const char* path) { settle(path); }

void prepare() {
  // Nothing loaded yet: the workspace the program started with is the state
  // a change is measured from.
  if (!have_stored) settle("");
  if (fresh && same_data(prepared, ws)) return;
  const int next = current == 0 ? 1 : 0;
  Slot& slot = slots[next];
  slot.changed = !same_data(ws, stored);
  // Without changes the handler writes nothing, so no text is kept; room is
  // made for a change to grow the last copy's text by a quarter.
  const size_t last = current < 0 ? 0 : slots[current].text.size();
  slot.text = slot.changed ? datafile_text(ws, last + last / 4) : std::string();
  slot.places = places();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  current = next;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // The handler reads only the current slot: the other's text, which may be
  // megabytes, is freed until the next change is formatted into it.
  std::string().swap(slots[1 - next].text);
  prepared = ws;
  fresh = true;
}

// The question needs no rescue copy: formatting one is megabytes for a big
// workspace.
bool unsaved() {
  if (!have_stored) settle("");
  return !same_data(ws, stored);
}

namespace {

void write_rescue() {
  if (written || current < 0) return;
  written = 1;
  const Slot& slot = slots[current];
  if (!slot.changed) return;
  for (const Place& place : slot.places) {
    char end[16];
    if (write_new(place, slot.text, end) < 0) continue;
    say("xydraw: unsaved changes written to ");
    say(place.shown.c_str());
    say(end);
    say("\n");
    return;
  }
  say("xydraw: the unsaved changes could not be written\n");
}

}  // namespace

// The program may get here twice: when the terminal goes away its key read
// fails and the program ends through this, while the hang-up signal arrives.
// The signals wait until the rescue is written and said.
void on_termination() {
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&ending, sig);
  sigprocmask(SIG_BLOCK, &ending, &before);
  write_rescue();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void reset() {
  name.clear();
  have_stored = false;
  current = -1;
  written = 0;
  fresh = false;
}

}  // namespace rescue
