#include "src/frame/oscmd.h"

#include <cstring>

#include "platform/console/console.h"
#include "platform/console/shell.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"

namespace {
// The paged listing of the current directory; -q shows the control
// characters of names as "?", so that no name acts on the terminal.
constexpr const char* DIR_LISTING = "ls -lq | more";
}  // namespace

void oscmd(int i) {
  char command[77] = "notexit";
  clearwindow();
  if (i == 1) {
    console::run(DIR_LISTING);
    console::anykey();
  } else {
    while (std::strncmp(command, "exit", 4) != 0) {
      console::cputs("\n Type exit to return to XYDRAW\n DOS command? > ");
      breadline(command, 75);
      console::run(command);
    }
  }
  setupwindow();
}
