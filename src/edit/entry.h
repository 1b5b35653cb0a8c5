// What the editors share: the arrows, a value entry begun by a key they have
// already read, and texts cut to the room left on a screen row.
#pragma once

#include "src/frame/input.h"

// Whether the scan code of an extended key is one of the four arrows.
bool arrow(int scan);
// Writes key at the cursor as a read with echo shows it, puts it back and reads
// the field's line into text (which holds leng + 2 bytes) of at most cells
// screen cells: key is the entry's first key and is echoed once. Returns the
// key that ended the entry as breadentry does; KEY_ESC (text "") when it was
// cancelled or key is a control key that begins no value.
int entry(int key, char* text, int leng, int cells);
// The entry of a field of the form or the label list: as entry, but Ctrl-C as
// its first key is the empty value (text "", KEY_ENTER), which empties a text
// and makes a number 0.
int field_entry(int key, char* text, int leng, int cells);
// What a field of an axis of dates says when it refuses a text.
inline constexpr const char* DATE_REFUSED = "not taken: not a date (2024-03-01 12:30) or a number";
// A value typed into a number field, stored into value: on an axis of
// dates a date or a text that is a number and nothing else (a date cut
// short, or one with no such day, must not become the seconds of the number
// it begins with), and the empty value of Ctrl-C, which is 0; elsewhere a
// number as typed_double reads it. Returns what the field says when it
// refuses the text, nullptr when it took it.
const char* take_value(const char* text, bool dates, double& value);
// Writes text cut to at most cells screen cells (a wide character takes two),
// never inside a character, so a long label cannot run into the next screen
// row and shift the rows below.
void putcut(const char* text, int cells);
