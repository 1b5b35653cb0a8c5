// Keyboard input: one digit, a bounded line of text, a number.
#pragma once

// One key with echo as a digit value; non-digits give 0.
int geti();
// A line into iwrd (which holds leng + 2 characters), ended by Enter, line
// feed, "," or ";" or after leng + 1 processed keys; Ctrl-C first gives "".
void breads(char* iwrd, int leng);
// A line of up to 36 characters converted to a number (0 if none).
float breadf();
