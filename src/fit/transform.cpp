#include "src/fit/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/console/console.h"
#include "src/fit/solution.h"
#include "src/workspace.h"

namespace {

double wide(float v) { return static_cast<double>(v); }

// Stores v as a float, or writes the message when it is not one.
bool stored(int point, double v, float& out) {
  if (!isfloat(v)) {
    console::cprintf("\n point %d: result out of range", point);
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

// The map's value at z into out, or false with the message when it has none.
bool apply(int kind, int point, double z, double a, double b, double c, float& out) {
  if ((kind == 4 || kind == 5) && !haslog(point, z)) return false;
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

// Writes the points 1..n of xs and ys into data set ndsnew.
void put(int ndsnew, int n, const float* xs, const float* ys) {
  for (int i = 1; i <= n; ++i) {
    ws.x[i][ndsnew] = xs[i];
    ws.y[i][ndsnew] = ys[i];
  }
}

}  // namespace

std::string nologarithm(int point, double z) {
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

bool funmap(int kind, int ndsnew, int operand, float a, float b, float c) {
  if (operand != 'x' && operand != 'y' && operand != 'b') return true;
  const int n = ws.nxy[ws.nds];
  float xs[101], ys[101];
  for (int i = 1; i <= n; ++i) {
    xs[i] = ws.x[i][ws.nds];
    ys[i] = ws.y[i][ws.nds];
    if (operand != 'y' && !apply(kind, i, wide(xs[i]), a, b, c, xs[i])) return false;
    if (operand != 'x' && !apply(kind, i, wide(ys[i]), a, b, c, ys[i])) return false;
  }
  put(ndsnew, n, xs, ys);
  return true;
}

bool smooth(int half, int ndsnew) {
  const int n = ws.nxy[ws.nds], need = 2 * half + 1;
  if (n < need) {
    console::cprintf("\n %s-point smoothing needs %d points, data set %d has %d", half == 1 ? "three" : "five", need,
                     ws.nds, n);
    return false;
  }
  float xs[101], ys[101];
  for (int i = 1; i <= n; ++i) {
    const int lo = std::max(1, i - half), hi = std::min(n, i + half);
    double sum = 0;
    for (int k = lo; k <= hi; ++k) sum += wide(ws.y[k][ws.nds]);
    xs[i] = ws.x[i][ws.nds];
    if (!stored(i, sum / (hi - lo + 1), ys[i])) return false;
  }
  put(ndsnew, n, xs, ys);
  return true;
}

void exchange(int ndsnew) {
  for (int i = 1; i <= ws.nxy[ws.nds]; ++i) {
    float held = ws.y[i][ws.nds];
    ws.y[i][ndsnew] = ws.x[i][ws.nds];
    ws.x[i][ndsnew] = held;
  }
}
