/*
 * Fills and reads data sets of the global workspace ws, and reports what differs between ws and a
 * copy the caller took earlier.
 */
#include "fitdata.h"
#include "tests/support/points.h"

#include <cstring>

namespace fitdata {

Points clustered() {
  Points points;
  // From 1 to 2 neighbouring floats lie 2^-23 apart, so each sum is exact: k = 8 gives 1 + 2^-20.
  for (int k = 0; k < 9; ++k) points.push_back({1 + static_cast<float>(k) * 0x1p-23f, static_cast<float>(k)});
  points.push_back({2, 1});
  return points;
}

void put(int d, const Points& points) { support::setpoints(ws, d, points); }

Points get(int d) {
  Points points;
  for (int i = 1; i <= ws.nxy(d); ++i) points.push_back({ws.x(i, d), ws.y(i, d)});
  return points;
}

std::string changes(const Workspace& before) {
  std::string out;
  for (int d = 0; d < 10; ++d) {
    auto note = [&](bool differs, const char* what) {
      if (differs) out += "data set " + std::to_string(d) + ": " + what + "\n";
    };
    note(ws.nxy(d) != before.nxy(d), "count");
    note(std::strcmp(ws.plbl[d], before.plbl[d]) != 0, "label");
    note(std::memcmp(ws.pf[d], before.pf[d], sizeof ws.pf[d]) != 0 || ws.ps[d] != before.ps[d], "plot style");
    // Points are compared only at equal counts: a set going from 5 to 100 points gives a count
    // line and no points line.
    note(ws.nxy(d) == before.nxy(d) && !same_points(ws, before, d), "points");
  }
  if (std::memcmp(ws.sx, before.sx, sizeof ws.sx) != 0) out += "sx\n";
  if (ws.nds != before.nds) out += "nds\n";
  return out;
}

}  // namespace fitdata
