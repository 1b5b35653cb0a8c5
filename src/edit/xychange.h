// The data-set editor: points in pages of 40, overtyped, inserted, deleted.
#pragma once

// The command bar's "(L)OOK/CHANGE".
void xychange();
// Draws the value cell of column h (0..3) on row v of page pg of data set nds,
// in reverse video when onoff is 1, else in normal video; the cell stays the
// active window.
void highlight(int h, int v, int pg, int onoff);
