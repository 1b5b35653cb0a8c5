// Axes and legend that fit the data, for data that arrives without them.
#pragma once

#include "src/workspace.h"

// Gives w round limits and intervals that hold every point (4 to 10 ticks of
// 1, 2 or 5 x 10^k per axis; on a time axis whole units of its ticks) and puts the legend inside the frame, in its top
// right corner or the corner that covers the fewest points, stored in data
// units as a typed position is. Without points, or for points whose round
// limits would lie beyond the doubles, w is left as it is; false then.
bool autoscale(Workspace& w);
