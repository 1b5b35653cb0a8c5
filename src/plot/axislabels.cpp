// Tick labels of the screen preview: a sign column and the value cut (never
// rounded again) to at most two decimals and seven characters.
#include "src/plot/axislabels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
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
