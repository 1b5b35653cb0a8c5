// Program exit as an exception, so that the entry point restores the terminal
// and tests can run the program's routines that end it; and what the program
// asks to be done when a signal ends it.
#pragma once

#include <cstddef>

struct ProgramExit {
  int status;
};

[[noreturn]] void exit_program(int status);

// Makes writes past a file size limit (SIGXFSZ) and into a pipe without
// reader (SIGPIPE) ordinary write errors. The signals are caught, not
// ignored, so that commands the program runs start with the usual defaults.
void catch_write_signals();

// Blocks of a MiB or more go back to the system when they are freed. The
// allocator otherwise raises that threshold each time such a block is freed,
// and then keeps the copies of big data sets (an undo step, a rescue copy)
// in its heap, where megabytes no longer used stay with the program.
void return_big_blocks();

// Writes all size bytes of data to fd, again after an interruption; false on
// an error. Async-signal-safe.
bool write_all(int fd, const char* data, size_t size);

// A routine the program registers to run when SIGHUP, SIGTERM, SIGINT or
// SIGQUIT ends it, from the signal handler once the terminal is restored: it
// may make async-signal-safe calls only.
void set_termination_hook(void (*hook)());
void run_termination_hook();
