// Data sets for the fit and transform tests: filling one, reading it back,
// and comparing the data of the workspace with an earlier copy.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src/workspace.h"

namespace fitdata {

using Points = std::vector<std::pair<double, double>>;

// Nine x values one float step apart and one far off: distinct, but an
// order-9 polynomial through them is not determined by the scaled system.
Points clustered();
// Makes the points data set d, with their count.
void put(int d, const Points& points);
// The points 1..nxy[d] of data set d.
Points get(int d);
// The differences in points, counts, labels, plot styles, sx and nds between the
// workspace and before, one line each; empty when there are none.
std::string changes(const Workspace& before);

}  // namespace fitdata
