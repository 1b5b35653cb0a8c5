// The ticks of a time axis (values in seconds since 1970 UTC): a step of
// whole seconds, minutes, hours, days, months or years that gives few
// enough ticks, the ticks it puts between two limits, and their labels.
#pragma once

#include <string>
#include <vector>

namespace timeaxis {

// The most ticks a time axis gets on the page, its labels being up to ten
// characters wide.
inline constexpr int MAX_TICKS = 8;

enum class Unit { Second, Minute, Hour, Day, Month, Year };

struct Step {
  Unit unit;
  int count;  // so many units from one tick to the next
};

struct Tick {
  double at;  // seconds since 1970
  std::string label;
};

// Whether lo..hi can be a time axis: both in the calendar's years; other
// limits get the ticks of a number axis.
bool fits(double lo, double hi);
// The finest step that puts at most max_ticks ticks (at least 2) between lo
// and hi.
Step step_for(double lo, double hi, int max_ticks);
// The mean length of a step in seconds (a month 30.436875 days, a year
// 365.2425).
double step_seconds(Step step);
// The ticks of step from lo to hi, both included. Seconds, minutes and
// hours fall on multiples of the step since midnight; days on the days
// 1, 1 + count, ... of each month (none closer than half a step before the
// next month's first); months on the months 1, 1 + count, ... of the year;
// years on multiples of count.
std::vector<double> ticks(double lo, double hi, Step step);
// The label of a tick at t in at most width characters (width 5 at least):
// "2024" for years, "2024-03" for months, "2024-03-01" for days (or "03-01"
// where that does not fit), "12:30" for hours and minutes (a midnight as
// "03-01" where the ticks span days), "12:30:05" for seconds (or "30:05").
std::string label(double t, Step step, size_t width, bool spans_days);
// The ticks of the step_for lo..hi with their labels.
std::vector<Tick> time_ticks(double lo, double hi, int max_ticks, size_t width);
// The limits of the ticks of the step_for lo..hi that enclose them: lo down
// to a tick at or below it, hi up to one at or above it.
void enclose(double& lo, double& hi, int max_ticks);

}  // namespace timeaxis
