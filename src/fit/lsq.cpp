#include "src/fit/lsq.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/console/console.h"
#include "src/fit/gauss.h"
#include "src/fit/solution.h"
#include "src/workspace.h"

namespace {

double wide(float v) { return static_cast<double>(v); }

// x^k by the general power function, x^0 counting as 1 for every x.
double power(double x, int k) { return k == 0 ? 1.0 : std::pow(x, k); }

// The straight line in closed form from the power sums and moments.
bool line(const double* ax, const double* bxy) {
  double d = ax[0] * ax[2] - ax[1] * ax[1];
  if (!(d > 0)) {
    con::cputs("\n NO UNIQUE SOLUTION!");
    return false;
  }
  double s[3] = {0, (ax[2] * bxy[0] - ax[1] * bxy[1]) / d, (ax[0] * bxy[1] - ax[1] * bxy[0]) / d};
  return putsx(s, 2);
}

// R² of the solved polynomial: regression over total sum of squares.
float rsq(int o, const double* ax, const double* bxy) {
  const int n = ws.nxy[ws.nds];
  double yy = 0;
  bool level = true;  // all y values equal
  for (int i = 1; i <= n; ++i) {
    double y = wide(ws.y[i][ws.nds]);
    yy += y * y;
    level = level && ws.y[i][ws.nds] == ws.y[1][ws.nds];
  }
  const double inv = 1 / ax[0];
  double syy = yy - bxy[0] * bxy[0] * inv;
  if (level || !(syy > 0)) return NAN;
  double reg = 0;
  for (int k = 1; k <= o; ++k) reg += (bxy[k] - ax[k] * bxy[0] * inv) * getsx(k + 1);
  double r = reg / syy;
  return isfloat(r) ? static_cast<float>(r) : NAN;
}

}  // namespace

bool enoughx(int o) {
  const int n = ws.nxy[ws.nds];
  int distinct = 0;
  for (int i = 1; i <= n; ++i) {
    int j = 1;
    while (j < i && ws.x[j][ws.nds] != ws.x[i][ws.nds]) ++j;
    distinct += j == i;
  }
  if (distinct > o) return true;
  con::cprintf("\n order %d needs %d different x values, there are %d", o, o + 1, distinct);
  return false;
}

bool curvfit(int o, float& rsquared) {
  double ax[31] = {}, bxy[16] = {};
  const int n = ws.nxy[ws.nds];
  for (int i = 1; i <= n; ++i) {
    double x = wide(ws.x[i][ws.nds]), y = wide(ws.y[i][ws.nds]);
    for (int k = 0; k <= 2 * o; ++k) ax[k] += power(x, k);
    for (int k = 0; k <= o; ++k) bxy[k] += y * power(x, k);
  }
  Matrix a = {};
  for (int r = 0; r <= o; ++r) {
    for (int c = 0; c <= o; ++c) a[r + 1][c + 1] = ax[r + c];
    a[r + 1][o + 2] = bxy[r];
  }
  putabb(a, o + 1);
  if (!std::all_of(ax, ax + 2 * o + 1, [](double v) { return std::isfinite(v); }) ||
      !std::all_of(bxy, bxy + o + 1, [](double v) { return std::isfinite(v); })) {
    con::cputs("\n POWER SUMS OUT OF RANGE!");
    return false;
  }
  if (!(o == 1 ? line(ax, bxy) : gauss(o, a))) return false;
  rsquared = rsq(o, ax, bxy);
  return true;
}

bool mlregress(int firstds, int lastds) {
  const int m = lastds - firstds + 1, n = ws.nxy[firstds];
  Matrix a = {};
  std::memset(ws.abb, 0, sizeof ws.abb);
  a[1][1] = n;
  for (int i = 1; i <= n; ++i) {
    auto regressor = [&](int r) { return wide(ws.x[i][firstds + r - 1]); };
    double y = wide(ws.y[i][firstds]);
    for (int j = 2; j <= m + 1; ++j) {
      for (int k = j; k <= m + 1; ++k) a[j][k] += regressor(j - 1) * regressor(k - 1);
      a[1][j] += regressor(j - 1);
      a[j][m + 2] += regressor(j - 1) * y;
    }
    a[1][m + 2] += y;
  }
  for (int i = 1; i <= m + 1; ++i) {
    for (int j = i + 1; j <= m + 1; ++j) a[j][i] = a[i][j];
  }
  return gauss(m, a);
}

namespace {

// The fitted model of type fitype at x, from the coefficients c[1..].
double model(int fitype, double x, int op, const double* c) {
  switch (fitype) {
    case 1: {
      double y = 0;
      for (int k = 0; k <= op; ++k) y += c[k + 1] * power(x, k);
      return y;
    }
    case 2: return c[2] * std::log(x) + c[1];
    case 3: return c[1] * std::exp(c[2] * x);
    case 4: return c[1] * std::pow(x, c[2]);
    default: return 0;
  }
}

// The label of a fitted curve; an unknown type keeps the old one.
void label(int fitype, int op, char (&plbl)[50]) {
  switch (fitype) {
    case 1: std::snprintf(plbl, sizeof plbl, "polynomial %d", op); break;
    case 2: std::strcpy(plbl, "logarithmic"); break;
    case 3: std::strcpy(plbl, "exponential"); break;
    case 4: std::strcpy(plbl, "power"); break;
    default: break;
  }
}

}  // namespace

bool calcurvfit(int fitype, int ndsnew, int op) {
  double c[17];
  for (int k = 1; k <= 16; ++k) c[k] = getsx(k);
  float xs[101], ys[101];
  const double span = ws.xmax - ws.xmin;
  for (int i = 1; i <= 100; ++i) {
    xs[i] = static_cast<float>(ws.xmin + i * span / 100);
    double y = model(fitype, wide(xs[i]), op, c);
    if (!std::isfinite(y)) {
      con::cprintf("\n the curve has no finite value at x = %g", wide(xs[i]));
      return false;
    }
    if (y < ws.ymin) y = ws.ymin;
    if (y > ws.ymax) y = ws.ymax;
    ys[i] = static_cast<float>(y);
  }
  for (int i = 1; i <= 100; ++i) {
    ws.x[i][ndsnew] = xs[i];
    ws.y[i][ndsnew] = ys[i];
  }
  label(fitype, op, ws.plbl[ndsnew]);
  ws.nxy[ndsnew] = 100;
  return true;
}
