#include "platform/console/shell.h"

#include <cstdio>
#include <string>

#include "platform/base/utf8.h"
#include "platform/console/console.h"

namespace console {
namespace {
Shell* current = nullptr;
}

void set_shell(Shell* shell) { current = shell; }

int run(const char* command) { return current ? current->run(command) : run_captured(command); }

int run_captured(const std::string& command) {
  std::string line = "exec </dev/null 2>&1; " + command;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) {
    console::cputs("\ncannot run the command interpreter\n");
    return -1;
  }
  console::cputs("\n");  // the line just typed stays in view above the output
  // A character cut by the end of a read waits for the rest of its bytes;
  // NUL bytes are written too (the console shows them).
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) {
    text.append(buf, n);
    const size_t whole = text.size() - base::utf8::incomplete(text);
    console::cputs(text.substr(0, whole));
    text.erase(0, whole);
  }
  console::cputs(text);
  return pclose(pipe);
}

}  // namespace console
