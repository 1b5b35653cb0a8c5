// Time-axis ticks. Each tick is computed from its own calendar position
// (multiplication for fixed units, the calendar for days, months and years),
// never by adding up steps.
#include "src/plot/timeaxis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/files/datetime.h"

namespace timeaxis {
namespace {

constexpr double DAY = 86400;

// The steps from fine to coarse; years go on by 1, 2, 5 times powers of ten.
constexpr Step STEPS[] = {
    {Unit::Second, 1},  {Unit::Second, 2},  {Unit::Second, 5}, {Unit::Second, 10}, {Unit::Second, 15},
    {Unit::Second, 30}, {Unit::Minute, 1},  {Unit::Minute, 2}, {Unit::Minute, 5},  {Unit::Minute, 10},
    {Unit::Minute, 15}, {Unit::Minute, 30}, {Unit::Hour, 1},   {Unit::Hour, 2},    {Unit::Hour, 3},
    {Unit::Hour, 6},    {Unit::Hour, 12},   {Unit::Day, 1},    {Unit::Day, 2},     {Unit::Day, 7},
    {Unit::Day, 14},    {Unit::Month, 1},   {Unit::Month, 2},  {Unit::Month, 3},   {Unit::Month, 6},
};
constexpr size_t FIXED_STEPS = std::size(STEPS);
// Then years by 1, 2 and 5 times 10^0 to 10^7, and 10^8 years, the coarsest.
constexpr size_t ALL_STEPS = FIXED_STEPS + 3 * 8 + 1;

// The steps in order from fine to coarse, index below ALL_STEPS.
Step step_at(size_t index) {
  if (index < FIXED_STEPS) return STEPS[index];
  const size_t k = index - FIXED_STEPS;
  int decade = 1;
  for (size_t d = 0; d < k / 3; ++d) decade *= 10;
  constexpr int MULTIPLES[] = {1, 2, 5};
  return {Unit::Year, MULTIPLES[k % 3] * decade};
}

// The length of a fixed unit in seconds; 0 for those of the calendar.
double fixed_seconds(Step s) {
  switch (s.unit) {
    case Unit::Second: return s.count;
    case Unit::Minute: return 60.0 * s.count;
    case Unit::Hour: return 3600.0 * s.count;
    default: return 0;
  }
}

}  // namespace

bool fits(double lo, double hi) { return datetime::in_calendar(lo) && datetime::in_calendar(hi); }

double step_seconds(Step s) {
  switch (s.unit) {
    case Unit::Day: return DAY * s.count;
    case Unit::Month: return 30.436875 * DAY * s.count;
    case Unit::Year: return 365.2425 * DAY * s.count;
    default: return fixed_seconds(s);
  }
}

namespace {

int days_in_month(int year, int month) {
  return static_cast<int>(
      std::lround((datetime::seconds_of(year, month + 1, 1) - datetime::seconds_of(year, month, 1)) / DAY));
}

// Calls add with each tick of a calendar step from the month (or year) of lo
// to that of hi, lo and hi not yet applied.
template <typename Add>
void calendar_ticks(double lo, double hi, Step step, Add add) {
  const datetime::Civil from = datetime::civil(lo), to = datetime::civil(hi);
  if (step.unit == Unit::Year) {
    for (int y = static_cast<int>(std::ceil(from.year / static_cast<double>(step.count))) * step.count - step.count;
         y <= to.year; y += step.count)
      add(datetime::seconds_of(y, 1, 1));
    return;
  }
  for (int m = from.year * 12 + from.month - 1; m <= to.year * 12 + to.month - 1; ++m) {
    const int year = m / 12, month = m % 12 + 1;
    if (step.unit == Unit::Month) {
      if ((month - 1) % step.count == 0) add(datetime::seconds_of(year, month, 1));
      continue;
    }
    const int last = days_in_month(year, month);
    for (int d = 1; d <= last; d += step.count) {
      if (d == 1 || 2 * (last + 1 - d) >= step.count) add(datetime::seconds_of(year, month, d));
    }
  }
}

}  // namespace

std::vector<double> ticks(double lo, double hi, Step step) {
  std::vector<double> out;
  if (!(lo <= hi)) return out;
  if (const double s = fixed_seconds(step); s > 0) {
    for (double k = std::ceil(lo / s); k * s <= hi; ++k) out.push_back(k * s);
    return out;
  }
  calendar_ticks(lo, hi, step, [&](double t) {
    if (t >= lo && t <= hi) out.push_back(t);
  });
  return out;
}

Step step_for(double lo, double hi, int max_ticks) {
  max_ticks = std::max(max_ticks, 2);
  // Steps far too fine by their mean length are not laid out at all.
  const auto fits = [&](Step s) {
    return (hi - lo) / step_seconds(s) <= 2.0 * max_ticks &&
           ticks(lo, hi, s).size() <= static_cast<size_t>(max_ticks);
  };
  for (size_t k = 0; k + 1 < ALL_STEPS; ++k) {
    if (fits(step_at(k))) return step_at(k);
  }
  return step_at(ALL_STEPS - 1);
}

std::string label(double t, Step step, size_t width, bool spans_days) {
  const datetime::Civil c = datetime::civil(t);
  char out[32];
  switch (step.unit) {
    case Unit::Year: std::snprintf(out, sizeof out, "%d", c.year); break;
    case Unit::Month: std::snprintf(out, sizeof out, "%04d-%02d", c.year, c.month); break;
    case Unit::Day:
      if (width >= 10)
        std::snprintf(out, sizeof out, "%04d-%02d-%02d", c.year, c.month, c.day);
      else
        std::snprintf(out, sizeof out, "%02d-%02d", c.month, c.day);
      break;
    case Unit::Second:
      if (width >= 8)
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", c.hour, c.minute, static_cast<int>(c.second));
      else
        std::snprintf(out, sizeof out, "%02d:%02d", c.minute, static_cast<int>(c.second));
      break;
    default:
      if (spans_days && c.hour == 0 && c.minute == 0)
        std::snprintf(out, sizeof out, "%02d-%02d", c.month, c.day);
      else
        std::snprintf(out, sizeof out, "%02d:%02d", c.hour, c.minute);
  }
  return out;
}

std::vector<Tick> time_ticks(double lo, double hi, int max_ticks, size_t width) {
  const Step step = step_for(lo, hi, max_ticks);
  const bool spans_days = std::floor(lo / DAY) != std::floor(hi / DAY);
  std::vector<Tick> out;
  for (double t : ticks(lo, hi, step)) out.push_back({t, label(t, step, width, spans_days)});
  return out;
}

namespace {

// lo down to a tick of step at or below it, hi up to one at or above it.
void widen(Step step, double& lo, double& hi) {
  if (const double s = fixed_seconds(step); s > 0) {
    lo = std::floor(lo / s) * s;
    hi = std::ceil(hi / s) * s;
    return;
  }
  const double reach = 1.1 * step_seconds(step) + 31 * DAY;
  double below = lo, above = hi;
  bool first = true;
  calendar_ticks(lo - reach, hi + reach, step, [&](double t) {
    if (t <= lo) below = t;
    if (t >= hi && first) above = t, first = false;
  });
  lo = below;
  hi = above;
}

}  // namespace

// Limits widened to a step span more than lo..hi, so that the drawing may
// take another step for them, whose ticks they need not be (2024-01-05 to
// 01-20, widened by two days to 01-21, are ticked by weeks: 01-08 and 01-15
// alone). The limits are widened by the finest step at least as coarse as
// lo..hi's own after which both are ticks of the step the drawing takes;
// where none is within the calendar, by lo..hi's own step.
void enclose(double& lo, double& hi, int max_ticks) {
  const Step own = step_for(lo, hi, max_ticks);
  for (size_t k = 0; k < ALL_STEPS; ++k) {
    const Step s = step_at(k);
    if (step_seconds(s) < step_seconds(own)) continue;
    double below = lo, above = hi;
    widen(s, below, above);
    if (!fits(below, above)) break;
    const std::vector<double> drawn = ticks(below, above, step_for(below, above, max_ticks));
    if (!drawn.empty() && drawn.front() == below && drawn.back() == above) {
      lo = below;
      hi = above;
      return;
    }
  }
  widen(own, lo, hi);
}

}  // namespace timeaxis
