// Setting up the points of a workspace in tests, point by point.
#pragma once

#include <cstring>

#include "src/workspace.h"

namespace support {

// Point i (from 1) of data set n, to set; a shorter set grows to i points,
// the new ones (0, 0).
inline double& xat(Workspace& w, int i, int n) {
  Points& p = w.edit(n);
  if (p.x.size() < static_cast<size_t>(i)) {
    p.x.resize(static_cast<size_t>(i));
    p.y.resize(static_cast<size_t>(i));
  }
  return p.x[static_cast<size_t>(i - 1)];
}
inline double& yat(Workspace& w, int i, int n) {
  xat(w, i, n);
  return w.edit(n).y[static_cast<size_t>(i - 1)];
}
// Data set n cut or grown to count points, the new ones (0, 0).
inline void setcount(Workspace& w, int n, int count) {
  Points& p = w.edit(n);
  p.x.resize(static_cast<size_t>(count));
  p.y.resize(static_cast<size_t>(count));
}

// Data set n holds the (x, y) pairs, in their order, and nothing else.
template <typename Pairs>
void setpoints(Workspace& w, int n, const Pairs& pairs) {
  Points& p = w.edit(n);
  p = {};
  for (const auto& [x, y] : pairs) {
    p.x.push_back(static_cast<double>(x));
    p.y.push_back(static_cast<double>(y));
  }
}

// Whether a and b are the same in every field: the data (same_data), the
// file name, the working data set, the fits' solution and the menu state.
inline bool identical(const Workspace& a, const Workspace& b) {
  return same_data(a, b) && std::memcmp(a.infilnam, b.infilnam, sizeof a.infilnam) == 0 && a.nds == b.nds &&
         std::memcmp(a.sx, b.sx, sizeof a.sx) == 0 && std::memcmp(a.menu1, b.menu1, sizeof a.menu1) == 0 &&
         std::memcmp(a.menu2, b.menu2, sizeof a.menu2) == 0 && a.choice == b.choice;
}

}  // namespace support
