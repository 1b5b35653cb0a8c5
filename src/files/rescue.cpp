#include "src/files/rescue.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/base/runtime.h"
#include "src/files/datafile.h"
#include "src/workspace.h"

namespace rescue {
namespace {

// The data file last loaded or saved, and its text.
std::string name;
std::string snapshot;
bool have_snapshot = false;
// The workspace as a load left it, kept until its text is first needed, so
// that a load costs no formatting when no rescue copy is ever made (headless).
Workspace at_load;
bool load_pending = false;

// A complete rescue copy: the data file text, whether it differs from the
// snapshot, and the name to write it under.
struct Slot {
  std::string text;
  std::string base;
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

// base (size bytes), or base followed by "." and the number k when k > 0,
// into out.
bool candidate(const char* base, size_t size, int k, char (&out)[PATH_MAX]) {
  char digits[12];
  size_t nd = 0;
  for (int v = k; v > 0; v /= 10) digits[nd++] = static_cast<char>('0' + v % 10);
  if (size + nd + 2 > sizeof out) return false;
  std::memcpy(out, base, size);
  size_t at = size;
  if (nd > 0) out[at++] = '.';
  while (nd > 0) out[at++] = digits[--nd];
  out[at] = '\0';
  return true;
}

// Creates the first free name of base, base.1, base.2, ... and writes the text
// into it; the name written, or nullptr (and no file) when none worked.
const char* write_new(const char* base, size_t size, const std::string& text, char (&path)[PATH_MAX]) {
  for (int k = 0; k < 1000 && candidate(base, size, k, path); ++k) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return nullptr;
    const bool ok = write_all(fd, text.data(), text.size()) && fsync(fd) == 0;
    if (::close(fd) == 0 && ok) return path;
    ::unlink(path);
    return nullptr;
  }
  return nullptr;
}

}  // namespace

namespace {

// A device or FIFO keeps no copy to come back to: the earlier state still
// counts as the saved one.
bool keeps_copy(const char* path) {
  struct stat info;
  return !path[0] || (stat(path, &info) == 0 && S_ISREG(info.st_mode));
}

// The text of the workspace a load left, made now.
void settle_load() {
  if (!load_pending) return;
  const Workspace now = ws;
  ws = at_load;
  snapshot = datafile_text();
  ws = now;
  load_pending = false;
}

}  // namespace

void saved(const char* path, const std::string& text) {
  if (!keeps_copy(path)) return;
  name = path;
  snapshot = text;
  have_snapshot = true;
  load_pending = false;
  fresh = false;
}

void loaded(const char* path) {
  if (!keeps_copy(path)) return;
  name = path;
  at_load = ws;
  have_snapshot = true;
  load_pending = true;
  fresh = false;
}

void prepare() {
  if (fresh && std::memcmp(&prepared, &ws, sizeof ws) == 0) return;
  settle_load();
  const int next = current == 0 ? 1 : 0;
  Slot& slot = slots[next];
  slot.text = datafile_text();
  // Nothing loaded yet: the workspace the program started with is the state
  // a change is measured from.
  if (!have_snapshot) saved("", slot.text);
  slot.changed = slot.text != snapshot;
  slot.base = name.empty() ? FALLBACK : name + ".save";
  std::atomic_signal_fence(std::memory_order_seq_cst);
  current = next;
  std::memcpy(&prepared, &ws, sizeof ws);
  fresh = true;
}

bool unsaved() {
  prepare();
  return slots[current].changed;
}

namespace {

void write_rescue() {
  if (written || current < 0) return;
  written = 1;
  const Slot& slot = slots[current];
  if (!slot.changed) return;
  static char path[PATH_MAX];
  const char* where = write_new(slot.base.data(), slot.base.size(), slot.text, path);
  // A directory that takes no file: the current directory instead.
  if (!where && slot.base != FALLBACK) where = write_new(FALLBACK, sizeof FALLBACK - 1, slot.text, path);
  if (!where) {
    say("xydraw: the unsaved changes could not be written\n");
    return;
  }
  say("xydraw: unsaved changes written to ");
  say(where);
  say("\n");
}

}  // namespace

// The program may get here twice: when the terminal goes away its key read
// fails and the program ends through this, while the hang-up signal arrives.
// The signals wait until the rescue is written and said.
void on_termination() {
  sigset_t ending, before;
  sigemptyset(&ending);
  sigaddset(&ending, SIGHUP);
  sigaddset(&ending, SIGTERM);
  sigprocmask(SIG_BLOCK, &ending, &before);
  write_rescue();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void reset() {
  name.clear();
  snapshot.clear();
  have_snapshot = false;
  load_pending = false;
  current = -1;
  written = 0;
  fresh = false;
}

}  // namespace rescue
