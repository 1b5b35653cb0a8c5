#include "src/files/rescue.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/printable.h"
#include "platform/base/runtime.h"
#include "src/files/datafile.h"
#include "src/workspace.h"

namespace rescue {
namespace {

// The data file last loaded or saved.
std::string name;
bool have_stored = false;

// The workspace as it was last loaded or saved, kept without its points:
// held has its settings, and each data set a digest of its points. A copy of
// the points (even one sharing their storage) would keep megabytes of data
// sets since changed, which the undo history may long have let go. A storage
// the workspace still uses is no proof of the same points either: a storage
// no other workspace shares is changed in place.
Workspace held;

// The count of points and hashes of the bits of x and of y. Each step of a
// hash is one-to-one in the value and in the hash before it, so a change of
// any one value always changes it; x and y are hashed side by side, as two
// independent chains of steps.
struct Digest {
  size_t count = 0;
  uint64_t x = 0, y = 0;
  bool operator==(const Digest&) const = default;
};
Digest digests[10];

uint64_t step(uint64_t h, double v) { return (std::rotl(h, 23) ^ std::bit_cast<uint64_t>(v)) * 0xff51afd7ed558ccdu; }

Digest digest(const Points& p) {
  Digest d{p.x.size(), 0x9e3779b97f4a7c15u, 0x9e3779b97f4a7c15u};
  for (size_t i = 0; i < p.x.size(); ++i) {
    d.x = step(d.x, p.x[i]);
    d.y = step(d.y, p.y[i]);
  }
  return d;
}

// The workspace without its points: what its settings compare with.
Workspace settings_of(const Workspace& w) {
  Workspace out = w;
  for (int n = 0; n < 10; ++n) out.clear(n);
  return out;
}

// A name to write the rescue copy under, as the message shows it, and the
// rights the file gets (whatever the umask says).
struct Place {
  std::string base;
  std::string shown;
  mode_t mode;
};

// A complete rescue copy: the workspace to write (its points shared, not
// copied) with the lines of its trailer made before, whether it differs from
// what was last loaded or saved, and the names to try in order.
struct Slot {
  Workspace state;
  std::string trailer;
  std::vector<Place> places;
  bool changed = false;
};

Slot slots[2];
// Whether the current slot's changed still holds: a load or save makes the
// workspace the saved one.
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

// The data file's bytes into the file fd, a buffer at a time.
class FileSink : public DataSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  void put(const char* bytes, size_t size) override {
    while (size > 0) {
      const size_t part = std::min(size, sizeof buffer_ - used_);
      std::memcpy(buffer_ + used_, bytes, part);
      used_ += part;
      bytes += part;
      size -= part;
      if (used_ == sizeof buffer_) flush();
    }
  }
  // Writes what the buffer holds; whether every byte so far was written.
  bool flush() {
    ok_ = ok_ && write_all(fd_, buffer_, used_);
    used_ = 0;
    return ok_;
  }

 private:
  static inline char buffer_[1 << 16];
  int fd_;
  size_t used_ = 0;
  bool ok_ = true;
};

// Creates the first free name of base, base.1, base.2, ... and writes the
// slot's workspace into it; the number k of the name written, or -1 (and no
// file) when none worked.
int write_new(const Place& place, const Slot& slot, char (&end)[16]) {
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
    bool ok = fchmod(fd, place.mode) == 0;
    if (ok) {
      FileSink out(fd);
      write_datafile(slot.state, slot.trailer, out);
      ok = out.flush() && fsync(fd) == 0;
    }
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

// The data file of the workspace: the one it was read from or written to,
// which undo and redo carry with it, else (a device written, a restart) the
// one last loaded or saved.
const std::string& data_file() { return !ws.path.empty() && keeps_copy(ws.path.c_str()) ? ws.path : name; }

// The rights of the data file, which its copies keep; without one, the user's alone.
mode_t data_mode(const std::string& file) {
  struct stat info;
  return !file.empty() && stat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0600;
}

// Where a rescue copy may go, in order: beside the data file, then in the
// current directory, with the data file's rights, then in the home directory
// and the temporary directory, the user's alone.
std::vector<Place> places() {
  std::vector<Place> out;
  auto add = [&](const std::string& path, mode_t mode) { out.push_back({path, base::printable(path), mode}); };
  const std::string& file = data_file();
  const mode_t mode = data_mode(file);
  if (!file.empty()) add(file + ".save", mode);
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
  held = settings_of(ws);
  for (int n = 0; n < 10; ++n) digests[n] = digest(ws.points(n));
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
  if (fresh && same_data(slots[current].state, ws)) return;
  const int next = current == 0 ? 1 : 0;
  Slot& slot = slots[next];
  slot.changed = unsaved();
  slot.state = ws;
  slot.trailer = trailer_text(ws);
  slot.places = places();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  current = next;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // The handler reads only the current slot: the other lets go of the points
  // it shared, which would keep data sets since changed.
  slots[1 - next].state = Workspace{};
  fresh = true;
}

bool unsaved() {
  if (!have_stored) settle("");
  if (!same_data(settings_of(ws), held)) return true;
  for (int n = 0; n < 10; ++n)
    if (digest(ws.points(n)) != digests[n]) return true;
  return false;
}

namespace {

void write_rescue() {
  if (written || current < 0) return;
  written = 1;
  const Slot& slot = slots[current];
  if (!slot.changed) return;
  for (const Place& place : slot.places) {
    char end[16];
    if (write_new(place, slot, end) < 0) continue;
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
  for (Slot& slot : slots) slot.state = Workspace{};
}

}  // namespace rescue
