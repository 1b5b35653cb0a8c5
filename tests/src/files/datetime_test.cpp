// Dates and times of tables: each accepted form against seconds that Python's
// datetime gives for the same instant, the near misses that stay text, and
// the text of a time read back.
#include "src/files/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/format.h"

namespace {

// The expected values fix the zone rules: a time without an offset counts as UTC, and a written
// offset is subtracted. 12:30 on 2024-03-01 is 1709296200; with +02:00 it becomes 7200 less,
// 1709289000, and with -05:30 it becomes 19800 more, 1709316000.
TEST(DateTime, EachFormIsReadAsSecondsSince1970Utc) {
  const struct {
    const char* text;
    double seconds;
  } cases[] = {
      {"2024-03-01", 1709251200},
      {"2024/03/01", 1709251200},
      {"01.03.2024", 1709251200},
      {"  2024-03-01\r", 1709251200},
      {"2024-03-01 12:30", 1709296200},
      {"2024-03-01T12:30", 1709296200},
      {"2024-03-01T12:30:05", 1709296205},
      {"2024-03-01T12:30:05Z", 1709296205},
      {"2024-03-01 12:30:05.25", 1709296205.25},
      {"2024-03-01T12:30+02:00", 1709289000},
      {"2024-03-01T12:30+0200", 1709289000},
      {"2024-03-01T12:30+02", 1709289000},
      {"2024-03-01T12:30-05:30", 1709316000},
      {"01.03.2024 12:30", 1709296200},
      {"1969-12-31 23:59:59", -1},
      {"2000-02-29", 951782400},
      {"1900-01-01", -2208988800},
      {"2100-12-31T23:59:59Z", 4133980799},
  };
  for (const auto& c : cases) {
    // No case expects this start value, so a parse that returned true without storing a result
    // would fail the comparison below.
    double got = -12345;
    EXPECT_TRUE(datetime::parse(c.text, got)) << c.text;
    EXPECT_EQ(got, c.seconds) << c.text;
  }
}

// The calendar is checked as well as the shape: 2023-02-29 fails because 2023 is no leap year,
// while 2000-02-29 is accepted above. An hour needs its minutes, and an offset must follow the
// time without a blank.
TEST(DateTime, WhatIsNoDateStaysText) {
  for (const char* text : {"2024",
                           "20240301",
                           "2024-3-1",
                           "2024-02-30",
                           "2023-02-29",
                           "2024-13-01",
                           "2024-00-10",
                           "2024-03-01 24:00",
                           "2024-03-01 12:60",
                           "2024-03-01 12:30:61",
                           "2024-03-01T",
                           "2024-03-01 12",
                           "2024-03-01x",
                           "2024-03/01",
                           "1.3.2024",
                           "03/01/2024",
                           "2024-03-01 12:30 +02:00",
                           "2024-03-01T12:30+2",
                           "2024-03-01T12:30:05.",
                           "",
                           "NA",
                           "treated",
                           "1e5"}) {
    double got = 7;
    EXPECT_FALSE(datetime::parse(text, got)) << text;
    // A refused text must leave the caller's variable as it was.
    EXPECT_EQ(got, 7) << text;
  }
}

// Parts that are zero at the end are left out: midnight gives the date alone, and 12:30:00 gives
// no seconds. The shortened text must still parse to the same double; the fractions used are
// quarters, which binary holds exactly.
TEST(DateTime, TextReadsBackToTheMillisecond) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {1709251200, "2024-03-01"},          {1709296200, "2024-03-01 12:30"},
      {1709296205, "2024-03-01 12:30:05"}, {1709296205.25, "2024-03-01 12:30:05.25"},
      {-1, "1969-12-31 23:59:59"},         {-2208988800, "1900-01-01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(datetime::text(c.seconds), c.text) << c.seconds;
    double back = 0;
    ASSERT_TRUE(datetime::parse(datetime::text(c.seconds), back)) << c.text;
    EXPECT_EQ(back, c.seconds) << c.text;
  }
}

// When the width is too small, the leading parts go first. At width 12 the 16 characters of
// "2024-03-01 12:30" lose the year; with seconds, "03-01 12:30:05" would still take 14, so the
// time stands alone. At width 10 the fraction also loses a digit.
TEST(DateTime, ACellShowsWhatFits) {
  const struct {
    const char* text;
    size_t width;
    const char* shown;
  } cases[] = {
      {"2024-03-01", 12, "2024-03-01"},
      {"2024-03-01 12:30", 16, "2024-03-01 12:30"},
      {"2024-03-01 12:30", 12, "03-01 12:30"},
      {"2024-03-01 12:30:05", 12, "12:30:05"},
      {"2024-03-01 12:30:05.25", 10, "12:30:05.2"},
  };
  for (const auto& c : cases) {
    double t = 0;
    ASSERT_TRUE(datetime::parse(c.text, t)) << c.text;
    EXPECT_EQ(datetime::text(t, c.width), c.shown) << c.text;
  }
}

// Times before 0000 or from 10000 on, or none at all, are shown as numbers.
TEST(DateTime, TimesBeyondTheCalendarAreNumbers) {
  // The range is half open: the first second of year 0 belongs to it, the first second of year
  // 10000 does not.
  const double first = datetime::seconds_of(0, 1, 1), end = datetime::seconds_of(10000, 1, 1);
  EXPECT_TRUE(datetime::in_calendar(first));
  EXPECT_TRUE(datetime::in_calendar(end - 1));
  EXPECT_EQ(datetime::text(end - 1), "9999-12-31 23:59:59");
  for (double t : {first - 1, end, 1e39, -1e39, HUGE_VAL, double{NAN}}) {
    EXPECT_FALSE(datetime::in_calendar(t)) << t;
    // Comparing texts also works for NaN, which as a number would not equal itself.
    EXPECT_EQ(datetime::text(t), base::number_text(t)) << t;
  }
}

// A month outside 1 to 12 carries into the neighbouring year here, whereas parse refuses
// "2024-13-01" and "2024-00-10".
TEST(DateTime, CivilAndSecondsOfAreInverse) {
  EXPECT_EQ(datetime::seconds_of(2024, 13, 1), datetime::seconds_of(2025, 1, 1));
  EXPECT_EQ(datetime::seconds_of(2024, 0, 1), datetime::seconds_of(2023, 12, 1));
  const datetime::Civil c = datetime::civil(1709296205.5);
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.month, 3);
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.hour, 12);
  EXPECT_EQ(c.minute, 30);
  EXPECT_EQ(c.second, 5.5);
  // Times before 1970 round down to the day: -0.5 is 86399.5 seconds into 1969-12-31, so the
  // second stays positive at 59.5.
  const datetime::Civil before = datetime::civil(-0.5);
  EXPECT_EQ(before.year, 1969);
  EXPECT_EQ(before.hour, 23);
  EXPECT_EQ(before.second, 59.5);
}

}  // namespace
