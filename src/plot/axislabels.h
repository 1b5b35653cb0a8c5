// Tick labels of the plot.
#pragma once

#include <string>
#include <vector>

// The label text of a tick value: sign column, at most two decimals, at most
// 7 characters. The text lives until the next call.
const char* maklab(double num);

// The shortest "%g" text of v (any precision) that reads back within near of
// it; a positive value gets a blank sign column where that keeps it within 7
// characters (" 1e+09", " 2e-04", "1.5e+06").
std::string shortest(double v, double near);

// The labels of an axis's ticks, each reading as its tick's value: maklab's
// where that shows the value (0, and magnitudes from 0.01 to below 100000),
// else the shortest "%g" that tells the tick from its neighbours; where two
// of maklab's labels would be alike, every tick takes the "%g" form.
std::vector<std::string> ticklabels(const std::vector<double>& ticks);

// The numbers of an axis's ticks as the plotter file writes them: "%g", or
// where that would not read as the tick's value (a tick of 1234567 among
// steps of 1), the shortest form that does, without a sign column.
std::vector<std::string> plotterlabels(const std::vector<double>& ticks);

// Which labels along an axis are written, from where each one's written
// characters start (left[k]) and where it ends with a blank cell after it
// (right[k]): the last always; from the first on, each that would lie over
// the one written before it, or reach the last, gives way, so that both
// limits keep their labels and two labels are always a blank cell apart.
std::vector<bool> spaced(const std::vector<double>& left, const std::vector<double>& right);
