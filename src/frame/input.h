// Keyboard input: one digit, a bounded line of text, and the answers of the
// dialogues, which Esc or Ctrl-C cancel.
#pragma once

// The keys that end a line besides Enter.
inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_ENTER = 13;

// One key with echo as a digit value; non-digits give 0.
int geti();
// A line into iwrd (which holds leng + 2 characters), ended by Enter, line
// feed, "," or ";". Characters are stored as UTF-8; once a character no longer
// fits in leng + 1 bytes, the keys up to the end key are dropped with a bell,
// so none of them spills into the next input (of a paste, one bell, and the
// rest of the paste goes with it). A line is text: Esc or Ctrl-C
// cancels it (iwrd "", false returned), and other control keys and extended
// keys are dropped with a bell.
bool breads(char* iwrd, int leng);
// The same for a command line: only Enter and line feed end it, commas and
// semicolons are part of the line.
bool breadline(char* iwrd, int leng);
// A file name as breads reads it, but only Esc cancels it (false): Ctrl-C
// gives the empty name, which the caller's open then refuses.
bool breadname(char* iwrd, int leng);
// The same for an answer that may be empty: Enter at once ends it with "".
bool breadoptional(char* iwrd, int leng);
// The line of a field entry, which also ends at Tab and at an extended key
// (an arrow, a function key), and whose characters take at most cells screen
// cells (a wide character counts two) besides fitting in leng + 1 bytes.
// Returns the key that ended it: KEY_ENTER (also for line feed, "," and ";"),
// KEY_TAB, console::EXTENDED | scan code, or KEY_ESC when Esc or Ctrl-C
// cancelled it (iwrd then "").
int breadentry(char* iwrd, int leng, int cells);

// The answers of a dialogue; each returns false when Esc or Ctrl-C cancels.
// One key with echo: the key, 0 for an extended key (read whole).
bool askkey(int& key);
// One of the keys with echo; any other key (an extended one read whole) is
// refused with a bell and the prompt waits.
bool askfrom(const char* keys, int& key);
// A digit key with echo as its value; other keys refused as by askfrom.
bool askdigit(int& value);
// Writes prompt and reads a line of up to 36 characters as a number (0 if it
// begins with none); a value beyond the double range or not finite is refused
// with a message and the prompt asked again.
bool asknumber(const char* prompt, double& value);
