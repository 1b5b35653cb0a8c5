// Keyboard input: one digit, a bounded line of text, a number.
#pragma once

// One key with echo as a digit value; non-digits give 0.
int geti();
// A line into iwrd (which holds leng + 2 characters), ended by Enter, line
// feed, "," or ";"; Ctrl-C first gives "". Characters are stored as UTF-8;
// once a character no longer fits in leng + 1 bytes, the keys up to the end
// key are dropped with a bell, so none of them spills into the next input.
void breads(char* iwrd, int leng);
// The same for a command line: only Enter and line feed end it, commas and
// semicolons are part of the line.
void breadline(char* iwrd, int leng);
// A line of up to 36 characters converted to a number (0 if none).
float breadf();
