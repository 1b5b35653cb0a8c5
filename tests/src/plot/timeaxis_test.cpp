// Time-axis ticks: the series people plot (a month of days, a day of hours,
// years of months, minutes, seconds) get ticks on whole units with labels
// that show them; limits widen to ticks.
#include "src/plot/timeaxis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/files/datetime.h"

namespace {

// EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that returns
// void. A text that does not parse is reported by name and the test goes on.
double at(const char* text) {
  double t = 0;
  EXPECT_TRUE(datetime::parse(text, t)) << text;
  return t;
}

// Keeps the order of the ticks and drops their positions, which the tests check separately.
std::vector<std::string> labels(const std::vector<timeaxis::Tick>& ticks) {
  std::vector<std::string> out;
  for (const auto& t : ticks) out.push_back(t.label);
  return out;
}

TEST(TimeAxis, SeriesGetTicksOnWholeUnitsLabelledAsDates) {
  using L = std::vector<std::string>;
  // max_ticks is an inclusive limit: 00:00 to 23:00 gets exactly 8 ticks three hours apart. The
  // two days from 06:00 would need 9 at six hours, so they get twelve. A width of 7 shortens
  // 2024-01-08 to 01-08. In a series over several days, midnight shows the date instead of 00:00.
  const struct {
    const char *lo, *hi;
    int max_ticks;
    size_t width;
    L want;
  } cases[] = {
      {"2024-01-01", "2024-01-31", 8, 10, L{"2024-01-01", "2024-01-08", "2024-01-15", "2024-01-22"}},
      {"2024-01-01", "2024-01-31", 8, 7, L{"01-01", "01-08", "01-15", "01-22"}},
      {"2024-01-01", "2024-01-31", 16, 10,
       L{"2024-01-01", "2024-01-03", "2024-01-05", "2024-01-07", "2024-01-09", "2024-01-11", "2024-01-13", "2024-01-15",
         "2024-01-17", "2024-01-19", "2024-01-21", "2024-01-23", "2024-01-25", "2024-01-27", "2024-01-29",
         "2024-01-31"}},
      {"2024-03-01 00:00", "2024-03-01 23:00", 8, 10,
       L{"00:00", "03:00", "06:00", "09:00", "12:00", "15:00", "18:00", "21:00"}},
      {"2024-03-01 06:00", "2024-03-03 06:00", 8, 10, L{"12:00", "03-02", "12:00", "03-03"}},
      {"2014-01-01", "2023-12-01", 8, 10, L{"2014", "2016", "2018", "2020", "2022"}},
      {"2024-01-15", "2024-12-15", 8, 10, L{"2024-03", "2024-05", "2024-07", "2024-09", "2024-11"}},
      {"2024-03-01 12:30", "2024-03-01 13:10", 6, 10, L{"12:30", "12:40", "12:50", "13:00", "13:10"}},
      {"2024-03-01 12:30:00", "2024-03-01 12:30:59", 5, 10, L{"12:30:00", "12:30:15", "12:30:30", "12:30:45"}},
      {"1900-01-01", "2020-01-01", 8, 10, L{"1900", "1920", "1940", "1960", "1980", "2000", "2020"}},
  };
  for (const auto& c : cases) {
    const auto ticks = timeaxis::time_ticks(at(c.lo), at(c.hi), c.max_ticks, c.width);
    EXPECT_EQ(labels(ticks), c.want) << c.lo << " to " << c.hi;
    for (const auto& t : ticks) {
      double back = 0;
      const std::string text = datetime::text(t.at);
      ASSERT_TRUE(datetime::parse(text, back)) << text;
      // Exact equality is meant: the tick is written as text and read back, and a position that
      // its text does not fully express comes back as another number.
      EXPECT_EQ(back, t.at) << text << ": a tick off its whole unit";
    }
  }
}

TEST(TimeAxis, MonthEndsAndLeapYearsKeepTheCalendar) {
  // Day steps start again on the first of each month. From 1 February, steps of 14 give 1 and 15,
  // then 1 March, although 29 February exists in 2024 and is 14 days after the 15th.
  const auto feb = timeaxis::ticks(at("2024-02-01"), at("2024-03-31"), {timeaxis::Unit::Day, 14});
  std::vector<std::string> days;
  for (double t : feb) days.push_back(datetime::text(t));
  EXPECT_EQ(days, (std::vector<std::string>{"2024-02-01", "2024-02-15", "2024-03-01", "2024-03-15"}));
  // An upper limit of 23:59 on the last day keeps the first of March out, so the count is the
  // length of the month.
  EXPECT_EQ(timeaxis::ticks(at("2024-02-01"), at("2024-02-29 23:59"), {timeaxis::Unit::Day, 1}).size(), 29u);
  EXPECT_EQ(timeaxis::ticks(at("2023-02-01"), at("2023-02-28 23:59"), {timeaxis::Unit::Day, 1}).size(), 28u);
  // Months are counted from January, not from the lower limit: November gives January, April and
  // July, and October is past the end.
  const auto quarters = timeaxis::ticks(at("2023-11-01"), at("2024-08-01"), {timeaxis::Unit::Month, 3});
  ASSERT_EQ(quarters.size(), 3u);
  EXPECT_EQ(quarters[0], at("2024-01-01"));
  EXPECT_EQ(quarters[2], at("2024-07-01"));
}

// Limits only move outwards, and one already on a tick stays, as 2024-01-05 does in the last case.
// In the fourth, 5 and 20 January go to the 1st and the 22nd, ticks of a seven-day step.
TEST(TimeAxis, LimitsWidenToTicks) {
  const struct {
    const char *lo, *hi, *want_lo, *want_hi;
  } cases[] = {
      {"2024-01-01", "2024-01-31", "2024-01-01", "2024-02-01"},
      {"2024-03-01 00:20", "2024-03-01 23:10", "2024-03-01", "2024-03-02"},
      {"2014-02-01", "2023-12-01", "2014-01-01", "2024-01-01"},
      {"2024-01-05", "2024-01-20", "2024-01-01", "2024-01-22"},
      {"2024-01-05", "2024-01-05 00:14:14", "2024-01-05", "2024-01-05 00:20"},
  };
  for (const auto& c : cases) {
    double lo = at(c.lo), hi = at(c.hi);
    // enclose changes both limits in place, so each case parses its own.
    timeaxis::enclose(lo, hi, 8);
    EXPECT_EQ(datetime::text(lo), c.want_lo) << c.lo;
    EXPECT_EQ(datetime::text(hi), c.want_hi) << c.hi;
  }
}

}  // namespace

// The drawing ticks the enclosed limits with the step that they call for:
// both limits must be ticks of that step, or the axis ends where no label
// is (2024-01-05 to 01-20 enclosed by steps of two days to 01-21, whose
// span then takes steps of seven days: ticks on 01-08 and 01-15 alone).
TEST(TimeAxis, EnclosedLimitsAreTicksOfTheStepTheyGet) {
  const double starts[] = {at("2024-01-05"), at("2024-03-01 00:20"), at("1999-12-31 23:59:50"), at("2014-02-01")};
  int failures = 0;
  for (double start : starts) {
    // Spans in seconds, from 7 seconds to 400 years, each 7% longer than the last: about 315 for
    // each start, enough to pass through steps from seconds to years.
    for (double span = 7; span < 400 * 365.25 * 86400; span *= 1.07) {
      double lo = start, hi = start + span;
      timeaxis::enclose(lo, hi, timeaxis::MAX_TICKS);
      // The step is taken from the widened limits, not from the original span, since widening can
      // itself call for a coarser step.
      const std::vector<double> ticks = timeaxis::ticks(lo, hi, timeaxis::step_for(lo, hi, timeaxis::MAX_TICKS));
      ASSERT_FALSE(ticks.empty());
      const bool ok = lo <= start && hi >= start + span && ticks.front() == lo && ticks.back() == hi;
      // failures rises only when ok is false. The first five are reported in full; from the sixth
      // the condition is true and nothing is printed, but the count still fails the final check.
      EXPECT_TRUE(ok || ++failures > 5) << datetime::text(start) << " to " << datetime::text(start + span)
                                        << " enclosed as " << datetime::text(lo) << " to " << datetime::text(hi);
    }
  }
  EXPECT_EQ(failures, 0);
}
