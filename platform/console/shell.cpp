#include "platform/console/shell.h"

#include <cstdio>

#include "platform/console/console.h"

namespace sh {
namespace {
Shell* current = nullptr;
}

void set_shell(Shell* shell) { current = shell; }

int run(const char* command) { return current ? current->run(command) : run_captured(command); }

int run_captured(const std::string& command) {
  std::string line = "exec </dev/null 2>&1; " + command;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) {
    con::cputs("\ncannot run the command interpreter\n");
    return -1;
  }
  con::cputs("\n");  // the line just typed stays in view above the output
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) con::cputs(std::string(buf, n).c_str());
  return pclose(pipe);
}

}  // namespace sh
