// Axes and legend that fit the data, for data that arrives without them.
#pragma once

#include "src/plot/axis.h"
#include "src/workspace.h"

// Gives w round limits and intervals that hold every point (4 to 10 ticks of
// 1, 2 or 5 x 10^k per axis; on a time axis whole units of its ticks) and puts the legend inside the frame, in its top
// right corner or the corner that covers the fewest points, stored in data
// units as a typed position is. Without points, or for points whose round
// limits would lie beyond the doubles, w is left as it is; false then.
bool autoscale(Workspace& w);

// An axis of w as the plot draws it, from page position from to to: its
// limits, or on a log axis, where they are not positive, the decades of the
// data along it.
axis::Axis plot_axis(const Workspace& w, bool along_x, double from, double to);

// Puts the legend of w inside the frame as the autoscale does, by the axes'
// scales: a table read before its axes were made log.
void placelegend(Workspace& w);
