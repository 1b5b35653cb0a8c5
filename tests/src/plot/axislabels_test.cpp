// Tick labels: every shape of the label, cut and rounding cases.
#include "src/plot/axislabels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

struct Case {
  double value;
  const char* label;  // sign column included
};

const Case kLabels[] = {
    {0.0, " 0.00"},
    {0.0000000149, " 0.00"},  // what 0.1 x 10 - 1 leaves in single precision
    {-0.0000000149, "-0.00"},
    {0.5, " .50"},
    {0.05, " .05"},
    {0.001, " .00"},
    {-0.25, "-.25"},
    {0.1f * 3, " .30"},
    {1.0, " 1.00"},
    {2.5, " 2.50"},
    {-2.5, "-2.50"},
    {1.999, " 1.99"},     // cut, not rounded
    {1.999996, " 2.00"},  // rounded by the 5-place conversion
    {10.0, " 10.00"},
    {123.456, " 123.45"},
    {250.0, " 250.00"},
    {1000.0, " 1000.0"},
    {-1000.0, "-1000.0"},
    {1234.5, " 1234.5"},
    {12345.0, " 12345."},
    {-32768.0, "-32768."},
    // Shapes beyond the listed cases.
    {0.00001, " .00"},  // 0.00001 in single precision lies just below it
    {0.00002, " .00"},
    {99999.0, " 99999."},
    {100000.0, " 100000"},  // no point among the first 7 characters
    {-123456.0, "-123456"},
    {1e30, " 100000"},
    {0.1f * 10 - 1.0, " 0.00"},
};

TEST(Maklab, LabelOfEveryShape) {
  for (const Case& c : kLabels) EXPECT_STREQ(maklab(c.value), c.label) << "value " << c.value;
}

TEST(Maklab, ReducesToSinglePrecisionFirst) {
  // 2.9999999 as a double is 3 in single precision; the cut would give 2.99.
  EXPECT_STREQ(maklab(2.9999999), " 3.00");
  // Beyond the float range the value is an infinity, not undefined.
  EXPECT_STREQ(maklab(1e300), " inf.");
  EXPECT_STREQ(maklab(-1e300), "-inf.");
  EXPECT_STREQ(maklab(std::nan("")), " nan.");
}

TEST(Maklab, NeverLongerThanSevenCharacters) {
  for (double v = -FLT_MAX; std::fabs(v) >= 1e-7; v /= -7.3)
    EXPECT_LE(std::string(maklab(v)).size(), 7u) << "value " << v;
}

}  // namespace
