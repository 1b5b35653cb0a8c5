// The screen preview of the plot.
#pragma once

// The view command: draws the workspace on the graphics screen, waits for a
// key and rebuilds the text screen.
void screenplot();
// The full 640 x 480 plot drawn into the graphics layer's drawing, with no
// screen shown and no key read; it changes the workspace as the view command
// does. Returns the message of a plot that cannot be drawn, else nullptr.
const char* drawplot();
