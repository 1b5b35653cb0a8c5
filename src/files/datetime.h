// Dates and times as tables hold them, read as seconds since 1970-01-01 UTC,
// and such a time shown again as a date.
#pragma once

#include <string>
#include <string_view>

namespace datetime {

// Reads text (blanks around it allowed) as a date or a date and time:
// YYYY-MM-DD, YYYY/MM/DD or DD.MM.YYYY, then optionally a blank or "T" and
// HH:MM, HH:MM:SS or HH:MM:SS.fraction, then optionally "Z" or an offset
// (+HH:MM, +HHMM, +HH; "-" likewise) after a time. A time without a zone is
// taken as UTC. False, with seconds untouched, when text is none of these or
// names no real day or time of day.
bool parse(std::string_view text, double& seconds);

// Whether seconds lie in the years 0000 to 9999 that dates are read and
// written in; other times are shown as numbers.
bool in_calendar(double seconds);

// The civil date and time of seconds since 1970 in UTC, for seconds within
// a few thousand years of in_calendar's.
struct Civil {
  int year, month, day;  // month and day from 1
  int hour, minute;
  double second;  // 0 <= second < 60
};
Civil civil(double seconds);
// The seconds since 1970 of a civil date and time in UTC; month may run
// past 12 (or below 1), carrying into the year.
double seconds_of(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

// seconds as "YYYY-MM-DD", with " HH:MM" when it is not midnight and ":SS"
// (with as many decimals as it takes, up to milliseconds) when it is not a
// whole minute: the text parse reads back as the same time to the
// millisecond. Seconds not in_calendar as a number.
std::string text(double seconds);

// text(seconds) in at most width characters: whole, else without its year,
// else the time of day alone, cut to width.
std::string text(double seconds, size_t width);

}  // namespace datetime
