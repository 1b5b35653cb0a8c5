// The fixed-point conversion: digits, point position and sign.
#include "platform/base/fcvt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
  double value;
  int ndigit;
  const char* digits;
  int dec;
  int sign;
};

const Case kCases[] = {
    {0.0, 5, "000000", 1, 0},
    {-0.0, 5, "000000", 1, 1},
    {0.000004, 5, "000000", 1, 0},   // below half a unit of the last place
    {-0.000004, 5, "000000", 1, 1},  // the sign still follows the value
    {0.000006, 5, "1", -4, 0},       // rounds up into the last place
    {0.5, 5, "50000", 0, 0},
    {0.05, 5, "5000", -1, 0},
    {0.001, 5, "100", -2, 0},
    {1.0, 5, "100000", 1, 0},
    {-2.5, 5, "250000", 1, 1},
    {1.999996, 5, "200000", 1, 0},  // carry into a new leading digit
    {9.999996, 5, "1000000", 2, 0},
    {123.456, 5, "12345600", 3, 0},
    {-32768.0, 5, "3276800000", 5, 1},
    {0.125, 2, "12", 0, 0},  // exact half: the binary value rounds to even
    {0.375, 2, "38", 0, 0},
    {2.5, 0, "2", 1, 0},
    {7.0, 0, "7", 1, 0},
    {0.0, 0, "0", 1, 0},
    {1e20, 1, "1000000000000000000000", 21, 0},
};

TEST(Fcvt, DigitsPointAndSign) {
  for (const Case& c : kCases) {
    int dec = -99, sign = -99;
    std::string digits = base::fcvt(c.value, c.ndigit, &dec, &sign);
    EXPECT_EQ(digits, c.digits) << "value " << c.value << " ndigit " << c.ndigit;
    EXPECT_EQ(dec, c.dec) << "value " << c.value << " ndigit " << c.ndigit;
    EXPECT_EQ(sign, c.sign) << "value " << c.value << " ndigit " << c.ndigit;
  }
}

TEST(Fcvt, RoundsTheExactBinaryValue) {
  // 0.1f is 0.100000001490116...; 0.15 as a double lies just below 0.15.
  int dec = 0, sign = 0;
  EXPECT_EQ(base::fcvt(static_cast<double>(0.1f), 9, &dec, &sign), "100000001");
  EXPECT_EQ(dec, 0);
  EXPECT_EQ(base::fcvt(0.15, 1, &dec, &sign), "1");
  EXPECT_EQ(dec, 0);
}

TEST(Fcvt, LargeValuesKeepEveryDigit) {
  int dec = 0, sign = 0;
  std::string digits = base::fcvt(-1e300, 5, &dec, &sign);
  EXPECT_EQ(dec, 301);
  EXPECT_EQ(sign, 1);
  ASSERT_EQ(digits.size(), 306u);
  EXPECT_EQ(digits.substr(0, 20), "10000000000000000525");  // the binary value's own digits
  EXPECT_EQ(digits.substr(301), "00000");
}

TEST(Fcvt, NotANumberAndInfinity) {
  int dec = 0, sign = 0;
  EXPECT_EQ(base::fcvt(std::numeric_limits<double>::infinity(), 5, &dec, &sign), "inf");
  EXPECT_EQ(dec, 3);
  EXPECT_EQ(sign, 0);
  EXPECT_EQ(base::fcvt(-std::numeric_limits<double>::infinity(), 5, &dec, &sign), "inf");
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(base::fcvt(std::nan(""), 5, &dec, &sign), "nan");
}

}  // namespace
