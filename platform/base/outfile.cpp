#include "platform/base/outfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/runtime.h"

namespace base::outfile {
namespace {

// The named temporary file being written, for discard_pending from a signal
// handler. An unnamed file needs none: it has a name only for the moment
// between its link and its rename, while the signals wait.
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

// The program's standard stream whose file is file, its output before its
// input, else -1. Replacing one would leave the stream writing into a file
// that no longer has a name.
int standard_stream(const struct stat& file) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    struct stat s;
    if (fstat(fd, &s) == 0 && s.st_dev == file.st_dev && s.st_ino == file.st_ino) return fd;
  }
  return -1;
}

// The reasons of a directory that takes no new file from this user, or of a
// rename that the place refuses (a sticky directory, a file mounted over):
// the file is then written in place.
bool refused_here(int error) { return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV; }

// The temporary files of this program are named TEMP_PREFIX, the process
// ID, "-" and a tail, so that a later save can tell those of a process that
// is gone (killed by SIGKILL, or by a crash of the system) from those of one
// still writing.
constexpr char TEMP_PREFIX[] = ".xydraw-";

// The process ID in the name of one of our temporary files, else 0.
pid_t temporary_of(const char* leaf) {
  const size_t prefix = sizeof TEMP_PREFIX - 1;
  if (std::strncmp(leaf, TEMP_PREFIX, prefix) != 0) return 0;
  long pid = 0;
  const char* p = leaf + prefix;
  for (; *p >= '0' && *p <= '9' && pid < 1L << 22; ++p) pid = pid * 10 + (*p - '0');
  return p > leaf + prefix && p[0] == '-' && p[1] != '\0' && pid < 1L << 22 ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files in dir that processes now gone left behind:
// regular files of this user whose process ID no process has.
void remove_stale_temporaries(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  const int at = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const pid_t pid = temporary_of(entry->d_name);
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat file;
    if (fstatat(at, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
        file.st_uid == geteuid())
      unlinkat(at, entry->d_name, 0);
  }
  closedir(listing);
}

// An unnamed file can be named later by root directly, or through /proc
// (asked only of other users: a look-up in /proc costs more than the test).
bool can_name_unnamed() { return geteuid() == 0 || access("/proc/self/fd", X_OK) == 0; }

// Opens the new file in dir: unnamed where the file system has unnamed files,
// else under a fresh hidden name, which is put into name. A file for a new
// name gets the mode a plain creation would give; one that replaces a file
// is the user's alone until it has the old file's rights.
int open_new(const std::string& dir, bool for_new_name, std::string& name) {
  if (can_name_unnamed()) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, for_new_name ? 0666 : 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
  name = dir + "/" + TEMP_PREFIX + std::to_string(getpid()) + "-XXXXXX";
  // No signal between the making and the tracking, so the handler never leaves an empty file.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) track(name);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    name.clear();
    return -1;
  }
  if (for_new_name && fchmod(fd, creation_mode()) != 0) {
    close_after(fd, false);
    unlink_keeping_errno(name);
    untrack();
    name.clear();
    return -1;
  }
  return fd;
}

// Gives the unnamed file fd a fresh hidden name in dir, put into name.
bool name_unnamed(int fd, const std::string& dir, std::string& name) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  static unsigned serial = 0;
  for (int tries = 0; tries < 100; ++tries) {
    char leaf[48];
    std::snprintf(leaf, sizeof leaf, "/%s%d-%u", TEMP_PREFIX, static_cast<int>(getpid()), serial++);
    name = dir + leaf;
    int done = linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (done != 0 && errno == ENOENT) done = linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (done == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

constexpr char ACCESS_ACL[] = "system.posix_acl_access";

// Every extended attribute of from (the ACLs are among them) set on to as
// far as the file system and the user's rights let it be. An ACL that to took
// from its directory's default is dropped when from has none.
void copy_attributes(int from, int to) {
  if (fgetxattr(from, ACCESS_ACL, nullptr, 0) < 0 && errno == ENODATA) fremovexattr(to, ACCESS_ACL);
  const ssize_t listed = flistxattr(from, nullptr, 0);
  if (listed <= 0) return;
  std::string names(static_cast<size_t>(listed), '\0');
  const ssize_t size = flistxattr(from, names.data(), names.size());
  for (size_t at = 0; size > 0 && at < static_cast<size_t>(size); at += std::strlen(names.c_str() + at) + 1) {
    const char* attribute = names.c_str() + at;
    const ssize_t length = fgetxattr(from, attribute, nullptr, 0);
    if (length < 0) continue;
    std::string value(static_cast<size_t>(length), '\0');
    const ssize_t got = fgetxattr(from, attribute, value.data(), value.size());
    if (got >= 0) fsetxattr(to, attribute, value.data(), static_cast<size_t>(got), 0);
  }
}

// Names the complete new file fd (if it is unnamed), closes it and renames it
// over target. No signal is handled meanwhile, so none leaves the name behind.
bool put_in_place(int fd, const std::string& dir, std::string& name, const std::string& target) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const bool named = !name.empty() || name_unnamed(fd, dir, name);
  const bool done = close_after(fd, named) && std::rename(name.c_str(), target.c_str()) == 0;
  if (!done && named) unlink_keeping_errno(name);
  untrack();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return done;
}

enum class Temp { Written, CannotCreate, Failed, Unavailable };

// Writes bytes into a new file beside target and renames it over target. old
// is the open file being replaced, whose owner, group, mode and attributes
// the new one keeps, or -1 for a new name. Unavailable: the directory takes
// no new file, the old owner cannot be kept, or the rename is refused for the
// place; nothing is left behind and target is untouched.
Temp via_temporary(const std::string& target, int old, const std::string& bytes) {
  struct stat was {};
  if (old >= 0 && fstat(old, &was) != 0) return Temp::Failed;
  const std::string dir = directory_of(target);
  remove_stale_temporaries(dir);
  std::string name;
  const int fd = open_new(dir, old < 0, name);
  if (fd < 0) return refused_here(errno) ? Temp::Unavailable : Temp::CannotCreate;
  // The owner first, to know at once whether the file can be replaced; the
  // mode and the attributes after the bytes, since a write drops set-user-ID
  // bits and file capabilities.
  const bool owned = old < 0 || fchown(fd, was.st_uid, was.st_gid) == 0;
  bool ok = owned && write_all(fd, bytes.data(), bytes.size());
  if (ok && old >= 0) ok = fchmod(fd, was.st_mode & 07777) == 0;
  if (ok && old >= 0) copy_attributes(old, fd);
  // Every byte and the rights on disk before the name moves to the new file,
  // so that a crash leaves the old file or the complete new one. fsync, not
  // fdatasync: the owner, mode and attributes set above are metadata that
  // fdatasync need not write. The directory is not synced after the rename:
  // the file system may then still show the old file after a crash, never
  // a part of the new one.
  ok = ok && fsync(fd) == 0;
  if (ok && put_in_place(fd, dir, name, target)) return Temp::Written;
  if (!ok) {
    close_after(fd, false);
    if (!name.empty()) unlink_keeping_errno(name);
    untrack();
  }
  return !owned || (ok && refused_here(errno)) ? Temp::Unavailable : Temp::Failed;
}

bool pwrite_all(int fd, const char* data, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

// Writes bytes over the open regular file of old_size bytes, never emptying
// it: the blocks are reserved where the file system can, the part beyond the
// old end goes first (a full disk or a size limit fails there, and the file is
// cut back to its old length), then the rest over the old bytes; the file is
// cut to the new length last.
bool overwrite(int fd, off_t old_size, const std::string& bytes) {
  const off_t size = static_cast<off_t>(bytes.size());
  if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    return false;
  if (size > old_size && !pwrite_all(fd, bytes.data() + old_size, static_cast<size_t>(size - old_size), old_size)) {
    const int saved = errno;
    if (ftruncate(fd, old_size) == 0) errno = saved;
    return false;
  }
  return pwrite_all(fd, bytes.data(), static_cast<size_t>(std::min(size, old_size)), 0) &&
         (size >= old_size || ftruncate(fd, size) == 0) && fsync(fd) == 0;
}

// A new file that could not even be made failed at the open.
Result outcome(Temp done) {
  switch (done) {
    case Temp::Written: return Result::Written;
    case Temp::Failed: return Result::WriteFailed;
    case Temp::CannotCreate:
    case Temp::Unavailable: break;
  }
  return Result::OpenFailed;
}

// Writes the bytes into the open file: a regular one overwritten as above,
// anything else (device, FIFO) written as a stream.
Result in_place(int fd, const struct stat& file, const std::string& bytes) {
  const bool ok =
      S_ISREG(file.st_mode) ? overwrite(fd, file.st_size, bytes) : write_all(fd, bytes.data(), bytes.size());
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
  return outcome(via_temporary(path, -1, bytes));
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
  // The program's own output stream is written through its descriptor, at
  // its position and in its mode: a new open of /dev/stdout on a file would
  // write from the start over what is there (a >> log, lines before).
  const int stream = standard_stream(file);
  if (stream == STDOUT_FILENO || stream == STDERR_FILENO) {
    close_after(fd, true);
    return write_all(stream, bytes.data(), bytes.size()) ? Result::Written : Result::WriteFailed;
  }
  if (S_ISREG(file.st_mode) && file.st_nlink == 1 && stream < 0) {
    const Temp done = via_temporary(real_path(path), fd, bytes);
    if (done != Temp::Unavailable) {
      close_after(fd, false);
      return outcome(done);
    }
  }
  return in_place(fd, file, bytes);
}

bool write(const std::string& path, const std::string& bytes) { return save(path, bytes) == Result::Written; }

void discard_pending() {
  if (have_pending) ::unlink(pending);
}

}  // namespace base::outfile
