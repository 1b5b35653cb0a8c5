/*
 * Wraps signal, allocator and write calls; the only state is the hook pointer, null until set, so
 * running the hook before then does nothing.
 */
#include "platform/base/runtime.h"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

void (*termination_hook)() = nullptr;

// An empty body is enough: once the signal is caught, the write itself returns with EFBIG or
// EPIPE.
void nothing(int) {}

}  // namespace

void exit_program(int status) { throw ProgramExit{status}; }

void catch_write_signals() {
  struct sigaction action {};
  action.sa_handler = nothing;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &action, nullptr);
  sigaction(SIGPIPE, &action, nullptr);
}

void return_big_blocks() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

void set_termination_hook(void (*hook)()) { termination_hook = hook; }

void run_termination_hook() {
  if (termination_hook) termination_hook();
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, as retrying it might never end.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
