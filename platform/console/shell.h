// Runs a command line through the system's command interpreter and waits for
// it to finish. The backend decides where the command's output goes: to the
// real terminal (handed over to the command) or into the console's screen model.
#pragma once

#include <string>

namespace console {

class Shell {
 public:
  virtual ~Shell() = default;
  virtual int run(const char* command) = 0;
};

// The shell used by run(); null restores the default, which runs /bin/sh with
// its output captured into the screen model.
void set_shell(Shell* shell);

int run(const char* command);

// The default backend: /bin/sh -c, output written to the console from the
// start of the next row.
int run_captured(const std::string& command);

}  // namespace console
