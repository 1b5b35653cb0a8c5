// The program's spine: start-up, the main menu loop, the information screen
// and the exit command.
#pragma once

#include "src/workspace.h"

// The program's main routine; it ends only through exit_program().
[[noreturn]] void xydraw_main(int argc, char** argv);
// A change the command line makes to the workspace once the start-up file
// is read (or none was given), before the undo history begins, told whether
// that file was a table; none unless set.
void set_startup_change(void (*change)(Workspace&, bool table));
// The welcome banner.
void startup();
// The file-name prompt; returns up to 255 characters, "" after Ctrl-C. The
// buffer belongs to the caller and holds NAME_LENG + 2 characters.
void getfilnam(char* name);
// The information screen.
void message();
// The main-menu command "(S)tart the program over".
void restart();
// Hands the preview and the data-set editor to the menus' command bar.
void install_commandbar();
// The exit command; returns only when the user goes back to the program.
void ending();
