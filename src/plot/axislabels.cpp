// Tick labels: a sign column and the value cut (never rounded again) to at
// most two decimals and seven characters, or a short "%g" where that cannot
// show the value.
#include "src/plot/axislabels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/base/fcvt.h"

namespace {

// The value in single precision; beyond the float range it becomes an
// infinity, as the conversion of the hardware would give, without relying on
// an out-of-range cast.
float single(double num) {
  if (std::isfinite(num) && std::fabs(num) > FLT_MAX) return num < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(num);
}

// Where the sign column, two decimals and seven characters show the value.
bool shows(double v) { return v == 0 || (std::fabs(v) >= 0.01 && std::fabs(v) < 100000); }

// How close a label must read to its tick: a millionth of the smallest step
// between neighbouring ticks, or of a lone tick's own size; and at least the
// few units in the last place by which a tick's multiplication may miss its
// decimal (2e11 x 5e-12 is 0.9999999999999999, which reads as 1).
double nearness(const std::vector<double>& ticks) {
  double step = INFINITY, largest = 0;
  for (size_t i = 1; i < ticks.size(); ++i) step = std::fmin(step, std::fabs(ticks[i] - ticks[i - 1]));
  for (double v : ticks) largest = std::fmax(largest, std::fabs(v));
  if (!std::isfinite(step) || step == 0) step = ticks.empty() || ticks[0] == 0 ? 1 : std::fabs(ticks[0]);
  return std::fmax(step * 1e-6, 4 * DBL_EPSILON * largest);
}

}  // namespace

const char* maklab(double num) {
  static char labstrng[12];
  int dec = 0;
  int sign = 0;
  std::string labpnt = base::fcvt(single(num), 5, &dec, &sign);

  std::string label = sign ? "-" : " ";
  if (dec <= 0) {
    label += '.';
    label.append(static_cast<size_t>(-dec), '0');
    label += labpnt;
  } else {
    size_t whole = static_cast<size_t>(dec);
    label += labpnt.substr(0, whole);
    label += '.';
    if (whole < labpnt.size()) label += labpnt.substr(whole);
    label.resize(std::min<size_t>(label.size(), 7));
  }

  size_t point = label.find('.');
  if (point != std::string::npos && point <= 6) label.resize(std::min(label.size(), point + 3));

  std::strncpy(labstrng, label.c_str(), sizeof labstrng - 1);
  labstrng[sizeof labstrng - 1] = '\0';
  return labstrng;
}

// Both forms of every precision are tried, "%g" first, so that 0.001 stays
// as it is and 0.0002 becomes "2e-04".
std::string shortest(double v, double near) {
  std::string best;
  for (int precision = 1; precision <= 17; ++precision) {
    for (const char* form : {"%.*g", "%.*e"}) {
      char text[40];
      std::snprintf(text, sizeof text, form, form[3] == 'e' ? precision - 1 : precision, v);
      if (std::fabs(std::strtod(text, nullptr) - v) > near) continue;  // 17 digits always read back
      if (best.empty() || std::strlen(text) < best.size()) best = text;
    }
  }
  return !std::signbit(v) && best.size() < 7 ? " " + best : best;
}

std::vector<std::string> ticklabels(const std::vector<double>& ticks) {
  const double near = nearness(ticks);
  std::vector<std::string> out;
  std::set<std::string> seen;
  bool alike = false;
  for (double v : ticks) {
    out.push_back(shows(v) ? maklab(v) : shortest(v, near));
    alike = alike || !seen.insert(out.back()).second;
  }
  if (alike)
    for (size_t i = 0; i < ticks.size(); ++i) out[i] = shortest(ticks[i], near);
  return out;
}

std::vector<std::string> plotterlabels(const std::vector<double>& ticks) {
  const double near = nearness(ticks);
  std::vector<std::string> out;
  for (double v : ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    std::string label = std::fabs(std::strtod(text, nullptr) - v) <= near ? text : shortest(v, near);
    out.push_back(label[0] == ' ' ? label.substr(1) : label);
  }
  return out;
}

std::vector<bool> spaced(const std::vector<double>& left, const std::vector<double>& right) {
  std::vector<bool> show(left.size(), false);
  if (left.empty()) return show;
  const size_t last = left.size() - 1;
  show[last] = true;
  double end = -INFINITY;  // where the last label written so far ends
  for (size_t k = 0; k < last; ++k) {
    if (left[k] < end || right[k] > left[last]) continue;
    show[k] = true;
    end = right[k];
  }
  return show;
}
