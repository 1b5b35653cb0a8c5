/*
 * Runs the shared menu commands by position: with numb = 14, choices 10 to 13 count as handled,
 * even when no view or look is installed.
 */
#include "src/frame/commandbar.h"

#include "src/frame/oscmd.h"

namespace {
CommandBar installed;
}  // namespace

void set_commandbar(const CommandBar& bar) { installed = bar; }

bool commandbar(int choice, int numb) {
  if (choice == numb - 4) {
    if (installed.view) installed.view();
  } else if (choice == numb - 3) {
    oscmd(0);
  } else if (choice == numb - 2) {
    oscmd(1);
  } else if (choice == numb - 1) {
    if (installed.look) installed.look();
  } else {
    return false;
  }
  return true;
}
