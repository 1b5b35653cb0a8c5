// The screen preview of the plot.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src/plot/axis.h"

// The view command: draws the workspace on the graphics screen, waits for a
// key and rebuilds the text screen.
void screenplot();
// The full 640 x 480 plot drawn into the graphics layer's drawing, with no
// screen shown and no key read; it changes the workspace as the view command
// does. Returns the message of a plot that cannot be drawn, else nullptr.
const char* drawplot();
// The axes of the workspace from page (or plotter) position from to to, as
// every output maps them: the limits, or on a log axis, where they are not
// positive, the decades of the data along it.
axis::Axis xaxis_of(double from, double to);
axis::Axis yaxis_of(double from, double to);

// The ticks of an axis and their labels: on a time axis within the calendar
// whole seconds to years, labelled as dates and times of at most width
// characters (true then); else the multiples of the interval, labelled as
// their values or, on a log axis, as the decades.
bool axis_ticks(const axis::Axis& a, double interval, bool time, size_t width, std::vector<double>& at,
                std::vector<std::string>& labels);

// The points that a plot leaves out, being at or below 0 on a log axis; and
// the message that counts them, empty for none.
int leftout();
std::string leftoutnote(int count);
