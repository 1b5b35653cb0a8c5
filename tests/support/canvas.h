// The graphics canvas as text for tests: '#' for a lit pixel, '.' for a dark one.
#pragma once

#include <string>

namespace canvas {

// True for a lit pixel; false outside the canvas.
bool lit(int x, int y);
// The rectangle of w x h pixels from (x0, y0), one line per pixel row, each ending in "\n".
std::string picture(int x0, int y0, int w, int h);
// Pixels x0 to x1 of row y.
std::string row(int y, int x0, int x1);
// Number of lit pixels on the whole canvas.
int lit_count();
// Draws the full plot's frame: the four lines around the plot area.
void draw_frame();

}  // namespace canvas
