// Program exit as an exception, so that the entry point restores the terminal
// and tests can run the program's routines that end it.
#pragma once

struct ProgramExit {
  int status;
};

[[noreturn]] void exit_program(int status);
