// The program's spine: start-up, the main menu loop, the information screen
// and the exit command.
#pragma once

// The program's main routine; it ends only through exit_program().
[[noreturn]] void xydraw_main(int argc, char** argv);
// The welcome banner.
void startup();
// The file-name prompt; returns up to 255 characters, "" after Ctrl-C. The
// buffer belongs to the caller and holds NAME_LENG + 2 characters.
void getfilnam(char* name);
// The information screen.
void message();
// The exit command; returns only when the user goes back to the program.
void ending();
// The command bar of a menu whose hot-key string has numb positions, the last
// five "vodle": runs the preview, the command loop, the directory listing or
// the data-set editor for the results numb - 4 to numb - 1 and returns true;
// any other result is the caller's.
bool commandbar(int choice, int numb);
