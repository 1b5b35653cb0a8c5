// The command bar at the foot of every menu (v, o, d, l). The preview and the
// data-set editor live in subsystems above this toolkit, so the top level
// hands them in once at start; menus anywhere then reach them through here.
#pragma once

struct CommandBar {
  void (*view)() = nullptr;  // v: the plot preview
  void (*look)() = nullptr;  // l: the data-set editor
};

// Installs the commands that the top level provides.
void set_commandbar(const CommandBar& bar);

// The command bar of a menu whose hot-key string has numb positions, the last
// five "vodle": runs the preview, the command loop, the directory listing or
// the data-set editor for the results numb - 4 to numb - 1 and returns true;
// any other result is the caller's.
bool commandbar(int choice, int numb);
