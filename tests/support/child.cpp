// Running a piece of a test in a forked child (see child.h).
#include "support/child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace child {

std::string report(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return "no fork";
  }
  if (pid == 0) {
    close(fds[0]);
    std::string text = body();
    ssize_t written = write(fds[1], text.data(), text.size());
    // _exit skips the exit handlers and stdio buffers inherited from the parent; a short write
    // becomes status 1.
    _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  // The parent must close its own write end first, or read would never reach end of file once the
  // child is gone.
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "|child failed";
  return text;
}

void drop_root() {
  // The gid goes first, because after setuid the process no longer has the privilege to change it.
  if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
}

void limit_file_size(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit fsize{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) _exit(2);
}

}  // namespace child
