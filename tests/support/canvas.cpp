/*
 * Reads the global graphics canvas as text, with picture built from row and row from lit, so areas
 * beyond the edges come out dark.
 */
#include "support/canvas.h"

#include "platform/graphics/graphics.h"

namespace canvas {

bool lit(int x, int y) {
  const graphics::Canvas& c = graphics::canvas();
  return x >= 0 && y >= 0 && x < c.width && y < c.height && c.at(x, y) != 0;
}

// Both ends count: x0 = 2 and x1 = 4 give three characters.
std::string row(int y, int x0, int x1) {
  std::string out;
  for (int x = x0; x <= x1; ++x) out += lit(x, y) ? '#' : '.';
  return out;
}

std::string picture(int x0, int y0, int w, int h) {
  std::string out;
  for (int y = y0; y < y0 + h; ++y) out += row(y, x0, x0 + w - 1) + '\n';
  return out;
}

int lit_count() {
  int count = 0;
  for (uint8_t p : graphics::canvas().pixels) count += p != 0;
  return count;
}

void draw_frame() {
  line(65, 15, 65, 445);
  line(65, 445, 639, 445);
  line(639, 15, 639, 445);
  line(65, 15, 639, 15);
}

}  // namespace canvas
