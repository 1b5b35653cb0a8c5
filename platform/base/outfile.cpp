#include "platform/base/outfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/runtime.h"

namespace outfile {
namespace {

// The temporary file being written, for discard_pending from a signal handler.
char pending[PATH_MAX];
volatile sig_atomic_t have_pending = 0;

void track(const std::string& temp) {
  if (temp.size() >= sizeof pending) return;
  std::memcpy(pending, temp.c_str(), temp.size() + 1);
  have_pending = 1;
}

void untrack() { have_pending = 0; }

// Closes fd; true when ok was true and the close worked. errno keeps the
// first failure.
bool close_after(int fd, bool ok) {
  const int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok) errno = saved;
  return ok && closed;
}

void unlink_keeping_errno(const std::string& path) {
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names after every symbolic link, so that the rename replaces
// the file and leaves the links to it.
std::string real_path(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : path;
}

mode_t creation_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Replacing one of the program's own standard streams would leave the stream
// writing into a file that no longer has a name.
bool is_standard_stream(const struct stat& file) {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat s;
    if (fstat(fd, &s) == 0 && s.st_dev == file.st_dev && s.st_ino == file.st_ino) return true;
  }
  return false;
}

enum class Temp { Written, Failed, Unavailable };

// Writes bytes into a temporary file beside target and renames it over target.
// old is the file being replaced, whose mode, owner and group the new one
// keeps, or nullptr for a new file. Unavailable: the directory takes no
// temporary, the old owner cannot be kept, or the rename is refused for the
// place (a sticky directory, a file mounted over); nothing is left behind and
// target is untouched.
Temp via_temporary(const std::string& target, const struct stat* old, const std::string& bytes) {
  std::string temp = directory_of(target) + "/.xydraw-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Temp::Unavailable;
  track(temp);
  const bool kept = old ? fchown(fd, old->st_uid, old->st_gid) == 0 && fchmod(fd, old->st_mode & 07777) == 0
                        : fchmod(fd, creation_mode()) == 0;
  const bool ok = close_after(fd, kept && write_all(fd, bytes.data(), bytes.size()) && fsync(fd) == 0);
  if (ok && std::rename(temp.c_str(), target.c_str()) == 0) {
    untrack();
    return Temp::Written;
  }
  const bool refused = !kept || (ok && (errno == EPERM || errno == EACCES || errno == EBUSY || errno == EXDEV));
  unlink_keeping_errno(temp);
  untrack();
  return refused ? Temp::Unavailable : Temp::Failed;
}

// Truncates a regular file and writes the bytes into the open file.
Result in_place(int fd, const struct stat& file, const std::string& bytes) {
  const bool regular = S_ISREG(file.st_mode);
  bool ok = (!regular || ftruncate(fd, 0) == 0) && write_all(fd, bytes.data(), bytes.size()) && (!regular || fsync(fd) == 0);
  return close_after(fd, ok) ? Result::Written : Result::WriteFailed;
}

// A name that does not exist yet: a new file through a temporary, or, for a
// symbolic link that points nowhere, the link's target created as a plain
// open would.
Result new_file(const std::string& path, const std::string& bytes) {
  struct stat link;
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat file;
    if (fd >= 0 && fstat(fd, &file) == 0) return in_place(fd, file, bytes);
    if (fd >= 0) close_after(fd, false);
    return Result::OpenFailed;
  }
  switch (via_temporary(path, nullptr, bytes)) {
    case Temp::Written: return Result::Written;
    case Temp::Failed: return Result::WriteFailed;
    case Temp::Unavailable: break;
  }
  return Result::OpenFailed;
}

}  // namespace

Result save(const std::string& path, const std::string& bytes) {
  if (path.empty()) {
    errno = ENOENT;
    return Result::OpenFailed;
  }
  // O_NONBLOCK: a FIFO without a reader fails at once, a serial line does not
  // wait for its carrier; the writes themselves block as usual.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? new_file(path, bytes) : Result::OpenFailed;
  struct stat file;
  if (fstat(fd, &file) != 0 || fcntl(fd, F_SETFL, 0) != 0) {
    close_after(fd, false);
    return Result::OpenFailed;
  }
  if (S_ISREG(file.st_mode) && file.st_nlink == 1 && !is_standard_stream(file)) {
    const Temp done = via_temporary(real_path(path), &file, bytes);
    if (done != Temp::Unavailable) {
      close_after(fd, true);
      return done == Temp::Written ? Result::Written : Result::WriteFailed;
    }
  }
  return in_place(fd, file, bytes);
}

bool write(const std::string& path, const std::string& bytes) { return save(path, bytes) == Result::Written; }

void discard_pending() {
  if (have_pending) ::unlink(pending);
}

}  // namespace outfile
