// printf-style formatting into strings, short and long, and the numbers of
// the data file against printf itself.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/base/format.h"

namespace {

std::string format(const char* f, ...) {
  va_list args;
  va_start(args, f);
  std::string out;
  EXPECT_TRUE(base::vformat(out, f, args));
  va_end(args);
  return out;
}

TEST(Format, ShortAndLongTexts) {
  EXPECT_EQ(format("%g , %g", 123.4567, 0.5), "123.457 , 0.5");
  EXPECT_EQ(format("%c", 0), std::string(1, '\0'));
  std::string long_text(3000, 'x');
  EXPECT_EQ(format("<%s>", long_text.c_str()), "<" + long_text + ">");
  EXPECT_EQ(format("%511s", "a").size(), 511u);  // at the small buffer's edge
  EXPECT_EQ(format("%512s", "a").size(), 512u);
}

// What number_text is to write, found by trying printf's "%.*g" at 6, 7, ...
// 17 digits until the text reads back as the value.
std::string printf_shortest(double value) {
  char text[64];
  for (int digits = 6;; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (digits == 17 || !std::isfinite(value) || std::strtod(text, nullptr) == value) return text;
  }
}

TEST(Format, NumbersAreTheShortestPrintfTextThatReadsBack) {
  const double table[] = {0.0,     -0.0,    0.1,     1e-300,  1700000060.5, 3.141592653589793, 1e15, 123456.5,
                          DBL_MAX, DBL_MIN, 5e-324,  -1e-30,  16777215,     100000,            1e6,  0.0001,
                          1e-5,    HUGE_VAL, -HUGE_VAL, std::nan("")};
  for (const double v : table) EXPECT_EQ(base::number_text(v), printf_shortest(v)) << v;
  std::mt19937_64 bits(23);
  for (int k = 0; k < 20000; ++k) {
    const double v = std::bit_cast<double>(bits());
    ASSERT_EQ(base::number_text(v), printf_shortest(v)) << std::hexfloat << v;
  }
}

TEST(Format, IntegralValuesBelow1e15AreIntegers) {
  const std::pair<double, const char*> table[] = {
      {0.0, "0"},       {-0.0, "0"},     {40000, "40000"}, {-3.5, "-3.5"}, {999999999999999.0, "999999999999999"},
      {1e15, "1e+15"}, {-1e15, "-1e+15"}, {2.5e-7, "2.5e-07"}};
  for (const auto& [v, text] : table) EXPECT_EQ(base::integral_text(v), text) << v;
  char out[base::NUMBER_SIZE];
  EXPECT_EQ(std::string(out, base::int_chars(-32768, out)), "-32768");
}

}  // namespace
