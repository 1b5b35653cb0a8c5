/*
 * Works on a local copy of the source points and moves it into the target through ws.edit once the
 * last point has succeeded. funmap passes each value through apply, which refuses arguments
 * outside the map's domain, and then stored, which refuses results that are not finite; smooth
 * needs stored alone.
 */
#include "src/fit/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/console/console.h"
#include "src/fit/solution.h"
#include "src/workspace.h"

namespace {

// Stores v, or writes the message when it is not finite.
bool stored(int point, double v, double& out) {
  if (!std::isfinite(v)) {
    console::cprintf("\n point %d: result out of range", point);
    return false;
  }
  out = v;
  return true;
}

// The map's value at z into out, or false with the message when it has none.
bool apply(int kind, int point, double z, double a, double b, double c, double& out) {
  if ((kind == 4 || kind == 5) && !haslog(point, z)) return false;
  // A negative base needs a whole exponent: (-2)^3 passes, (-2)^0.5 is refused. Zero to a negative
  // power would be a division by zero.
  if (kind == 2 && ((z < 0 && b != std::trunc(b)) || (z == 0 && b < 0))) {
    console::cprintf("\n point %d: no real power %g^%g", point, z, b);
    return false;
  }
  double v = 0;
  switch (kind) {
    case 1: v = z * a + b; break;
    case 2: v = std::pow(z, b) * a + c; break;
    case 3: v = std::exp(z * b) * a + c; break;
    case 4: v = std::log(z) * a + b; break;
    default: v = std::log10(z) * a + b; break;
  }
  return stored(point, v, out);
}

}  // namespace

std::string nologarithm(int point, double z) {
  // NaN fails this comparison too, so it also gets the message.
  if (z > 0) return "";
  char text[64];
  std::snprintf(text, sizeof text, "point %d: no logarithm of %g", point, z);
  return text;
}

bool haslog(int point, double z) {
  const std::string why = nologarithm(point, z);
  if (!why.empty()) console::cprintf("\n %s", why.c_str());
  return why.empty();
}

bool funmap(int kind, int ndsnew, int operand, double a, double b, double c) {
  Points out = ws.points(ws.nds);
  for (size_t i = 0; i < out.x.size(); ++i) {
    const int point = static_cast<int>(i) + 1;
    // The operand 'b' passes both tests, so x and y are both mapped.
    if (operand != 'y' && !apply(kind, point, out.x[i], a, b, c, out.x[i])) return false;
    if (operand != 'x' && !apply(kind, point, out.y[i], a, b, c, out.y[i])) return false;
  }
  ws.edit(ndsnew) = std::move(out);
  return true;
}

bool smooth(int half, int ndsnew) {
  const int n = ws.nxy(ws.nds), need = 2 * half + 1;
  if (n < need) {
    console::cprintf("\n %s-point smoothing needs %d points, data set %d has %d", half == 1 ? "three" : "five", need,
                     ws.nds, n);
    return false;
  }
  Points out = ws.points(ws.nds);
  for (int i = 1; i <= n; ++i) {
    // With half = 2, point 1 of 10 averages points 1 to 3 and divides by 3.
    const int lo = std::max(1, i - half), hi = std::min(n, i + half);
    double sum = 0;
    // Reads the workspace, not out, so means already formed do not enter later ones.
    for (int k = lo; k <= hi; ++k) sum += ws.y(k, ws.nds);
    if (!stored(i, sum / (hi - lo + 1), out.y[static_cast<size_t>(i - 1)])) return false;
  }
  ws.edit(ndsnew) = std::move(out);
  return true;
}

void exchange(int ndsnew) {
  const Points& from = ws.points(ws.nds);
  // Both columns are copied first, because the store overwrites the source when ndsnew is nds.
  Points out{from.y, from.x};
  ws.edit(ndsnew) = std::move(out);
}
