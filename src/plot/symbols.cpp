// The ten plot symbols of the screen preview, about 9 pixels across, drawn
// with whatever line style and fill the graphics screen has at the moment.
#include "src/plot/symbols.h"

#include <algorithm>
#include <initializer_list>

#include "platform/graphics/graphics.h"

namespace {

// Copies a vertex list into v and gives its number of points.
int vertices(double* v, std::initializer_list<double> xy) {
  std::copy(xy.begin(), xy.end(), v);
  return static_cast<int>(xy.size() / 2);
}

// Closed outlines (first point repeated last) around (x, y); y grows downwards.
int square(double x, double y, double* v) {
  return vertices(v, {x + 3, y + 3, x - 3, y + 3, x - 3, y - 3, x + 3, y - 3, x + 3, y + 3});
}

int diamond(double x, double y, double* v) { return vertices(v, {x, y + 4, x - 4, y, x, y - 4, x + 4, y, x, y + 4}); }

int triangle(double x, double y, double* v) { return vertices(v, {x, y - 4, x - 5, y + 4, x + 5, y + 4, x, y - 4}); }

// base is the half width of the bottom edge: 3 for the hollow pentagon, 2 for the filled one.
int pentagon(double x, double y, double base, double* v) {
  return vertices(v, {x, y - 5, x - 4, y - 1, x - base, y + 4, x + base, y + 4, x + 4, y - 1, x, y - 5});
}

}  // namespace

void screensym(double xpoint, double ypoint, int symtype) {
  double vertic[13];
  switch (symtype) {
    case 1: graphics::drawpoly(square(xpoint, ypoint, vertic), vertic); break;
    case 2: graphics::circle(xpoint, ypoint, 4); break;
    case 3: graphics::drawpoly(diamond(xpoint, ypoint, vertic), vertic); break;
    case 4: graphics::drawpoly(triangle(xpoint, ypoint, vertic), vertic); break;
    case 5: graphics::drawpoly(pentagon(xpoint, ypoint, 3, vertic), vertic); break;
    case 6: graphics::fillpoly(square(xpoint, ypoint, vertic), vertic); break;
    case 7: graphics::fillellipse(xpoint, ypoint, 4, 4); break;
    case 8: graphics::fillpoly(diamond(xpoint, ypoint, vertic), vertic); break;
    case 9: graphics::fillpoly(triangle(xpoint, ypoint, vertic), vertic); break;
    case 10: graphics::fillpoly(pentagon(xpoint, ypoint, 2, vertic), vertic); break;
    default: break;  // not a symbol: nothing drawn
  }
}
