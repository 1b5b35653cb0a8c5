// The date forms of tables, read by hand with std::chrono's calendar for the
// day counts.
#include "src/files/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/base/format.h"

namespace datetime {
namespace {

namespace chr = std::chrono;

// Each day counts the same length, as sys_days knows no leap seconds.
constexpr double DAY = 86400;

// Reads text from the cursor: exactly n digits into value.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : t_(text) {}

  // On failure the cursor stays put, so another form can be tried from the same place, but value
  // may already hold part of a number.
  bool digits(int n, int& value) {
    if (at_ + static_cast<size_t>(n) > t_.size()) return false;
    value = 0;
    for (int k = 0; k < n; ++k) {
      const char c = t_[at_ + static_cast<size_t>(k)];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    at_ += static_cast<size_t>(n);
    return true;
  }
  bool take(char c) {
    if (at_ < t_.size() && t_[at_] == c) return ++at_, true;
    return false;
  }
  // A fraction after a point: its value, at least one digit.
  bool fraction(double& value) {
    value = 0;
    double scale = 0.1;
    const size_t from = at_;
    // Each digit weighs a tenth of the one before: "25" gives 2 * 0.1 + 5 * 0.01 = 0.25.
    for (; at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9'; ++at_, scale /= 10) value += (t_[at_] - '0') * scale;
    return at_ > from;
  }
  bool done() const { return at_ == t_.size(); }
  char peek() const { return at_ < t_.size() ? t_[at_] : '\0'; }

 private:
  std::string_view t_;
  size_t at_ = 0;
};

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

// The day, in one of the three orders; days since 1970 into days.
bool date(Cursor& in, double& days) {
  int y = 0, m = 0, d = 0;
  // A copy does the reading, so in moves only once a real day has been found.
  Cursor probe = in;
  // "05.03.2024" fails here at its first point without moving probe, so the day-first form below
  // still starts at the first digit.
  if (probe.digits(4, y)) {
    const char sep = probe.peek();
    // Taking sep twice makes both separators agree: "2024-03/05" is refused.
    if (!((sep == '-' || sep == '/') && probe.take(sep) && probe.digits(2, m) && probe.take(sep) && probe.digits(2, d)))
      return false;
  } else if (!(probe.digits(2, d) && probe.take('.') && probe.digits(2, m) && probe.take('.') && probe.digits(4, y))) {
    return false;
  }
  const chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
  // Digits alone do not make a day: this refuses month 13 and 2023-02-29.
  if (!ymd.ok()) return false;
  in = probe;
  days = static_cast<double>(chr::sys_days(ymd).time_since_epoch().count());
  return true;
}

// HH:MM[:SS[.fraction]] into seconds of the day.
bool clock(Cursor& in, double& seconds) {
  int h = 0, m = 0, s = 0;
  double fraction = 0;
  if (!(in.digits(2, h) && in.take(':') && in.digits(2, m))) return false;
  if (in.take(':')) {
    if (!in.digits(2, s)) return false;
    if ((in.take('.') || in.take(',')) && !in.fraction(fraction)) return false;
  }
  // digits yields no negative value, so upper limits suffice; 24:00 and a leap second's 60 are
  // refused.
  if (h > 23 || m > 59 || s > 59) return false;
  seconds = h * 3600.0 + m * 60.0 + s + fraction;
  return true;
}

// Z, or +HH[:MM] / +HHMM: the offset east of UTC in seconds.
bool zone(Cursor& in, double& offset) {
  offset = 0;
  if (in.done() || in.take('Z') || in.take('z')) return true;
  // The sign is kept before take moves past it.
  const char sign = in.peek();
  if (!(in.take('+') || in.take('-'))) return false;
  int h = 0, m = 0;
  if (!in.digits(2, h)) return false;
  if (in.take(':')) {
    if (!in.digits(2, m)) return false;
  } else if (!in.done() && !in.digits(2, m)) {
    return false;
  }
  if (h > 23 || m > 59) return false;
  // The sign covers the minutes too: "-03:30" gives -12600.
  offset = (sign == '-' ? -1 : 1) * (h * 3600.0 + m * 60.0);
  return true;
}

}  // namespace

bool parse(std::string_view text, double& seconds) {
  Cursor in(trimmed(text));
  double days = 0, time = 0, offset = 0;
  if (!date(in, days)) return false;
  if (!in.done()) {
    // A zone is read only behind a time, and done() refuses whatever is left after it.
    if (!(in.take('T') || in.take(' ')) || !clock(in, time) || !zone(in, offset) || !in.done()) return false;
  }
  // Local time east of UTC is ahead of it, so the offset comes off: 1970-01-01T01:00+02:00 gives 0
  // + 3600 - 7200 = -3600.
  seconds = days * DAY + time - offset;
  return true;
}

Civil civil(double seconds) {
  // Rounding down, not towards zero, keeps rest from going negative before 1970: -1 gives day -1
  // and rest 86399, which is 1969-12-31 23:59:59.
  const double days = std::floor(seconds / DAY);
  const chr::year_month_day ymd{chr::sys_days(chr::days(static_cast<long>(days)))};
  double rest = seconds - days * DAY;
  const int hour = static_cast<int>(rest / 3600);
  rest -= hour * 3600.0;
  const int minute = static_cast<int>(rest / 60);
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          hour,
          minute,
          rest - minute * 60.0};
}

double seconds_of(int year, int month, int day, int hour, int minute, double second) {
  // Months are added to January 1, a day every month has, so the sum is a real date: month 14 of
  // 2023 gives 2024-02-01. The day is then added as a plain count.
  const chr::year_month_day first = chr::year{year} / chr::January / 1 + chr::months{month - 1};
  const double days = static_cast<double>(chr::sys_days(first).time_since_epoch().count()) + (day - 1);
  return days * DAY + hour * 3600.0 + minute * 60.0 + second;
}

bool in_calendar(double seconds) {
  static const double first = seconds_of(0, 1, 1), end = seconds_of(10000, 1, 1);
  return seconds >= first && seconds < end;
}

std::string text(double seconds) {
  if (!in_calendar(seconds)) return base::number_text(seconds);
  // Rounding comes before the split so that it carries: 59.9996 becomes 60 and shows as minute 1,
  // not as second 60.
  const double ms = std::round(seconds * 1000) / 1000;
  const Civil c = civil(ms);
  char out[48];
  int at = std::snprintf(out, sizeof out, "%04d-%02d-%02d", c.year, c.month, c.day);
  // The whole time of day decides, not hour and minute, so 30 seconds past midnight still gets its
  // " 00:00" before ":30".
  const double in_day = ms - std::floor(ms / DAY) * DAY;
  if (in_day >= 0.0005)
    at += std::snprintf(out + at, sizeof out - static_cast<size_t>(at), " %02d:%02d", c.hour, c.minute);
  const double sec = std::round(c.second * 1000) / 1000;
  if (sec >= 0.0005) {
    char digits[16];
    // Width 6 pads the seconds to two digits: 5.25 gives "05.250", then "05.25".
    std::snprintf(digits, sizeof digits, "%06.3f", sec);
    std::string s = digits;
    while (s.back() == '0') s.pop_back();
    // The point stops the loop above, so "30.000" becomes "30." and then "30", keeping its own
    // zero.
    if (s.back() == '.') s.pop_back();
    std::snprintf(out + at, sizeof out - static_cast<size_t>(at), ":%s", s.c_str());
  }
  return out;
}

std::string text(double seconds, size_t width) {
  const std::string whole = text(seconds);
  if (whole.size() <= width) return whole;
  if (whole.size() - 5 <= width) return whole.substr(5);
  // The time starts at 11, behind "YYYY-MM-DD ": "2024-03-05 12:30:45" in 5 characters gives
  // "12:30". A bare date has only 10 characters; min keeps substr from throwing, and the result is
  // empty.
  return whole.substr(std::min(whole.size(), size_t{11}), width);
}

}  // namespace datetime
