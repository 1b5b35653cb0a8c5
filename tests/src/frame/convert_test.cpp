// Text-to-number conversions of typed and file input.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "src/frame/convert.h"

namespace {

TEST(Convert, Numbers) {
  const std::pair<const char*, float> cases[] = {
      {"1.5e2", 150.0f}, {"  -2.5xyz", -2.5f}, {"+.25", 0.25f}, {"7.", 7.0f},    {"1e", 1.0f},
      {"1e+", 1.0f},     {"abc", 0.0f},        {"", 0.0f},      {".", 0.0f},     {"-", 0.0f},
      {"e5", 0.0f},      {"inf", 0.0f},        {"nan", 0.0f},   {"0x1p3", 0.0f}, {"1 2", 1.0f},
  };
  for (auto [text, value] : cases) EXPECT_EQ(text_to_float(text), value) << text;
  EXPECT_TRUE(std::isinf(text_to_float("1e39")));
  EXPECT_TRUE(std::isinf(text_to_float("-1e400")) && text_to_float("-1e400") < 0);
}

TEST(Convert, ATypedNumberMustBeAFiniteFloat) {
  const char* refused[] = {"1e39",      "-1e39", "1e400",  "3.5e38", "3.4028236e38", "inf", " -Inf",
                           "+INFINITY", "nan",   "NaN(1)", "-nan",   "infant"};  // as the C conversion reads them
  for (const char* text : refused) {
    float value = 7.0f;
    EXPECT_FALSE(typed_float(text, value)) << text;
    EXPECT_EQ(value, 7.0f) << text;
  }
  const std::pair<const char*, float> taken[] = {
      {"3.4e38", 3.4e38f},
      {"-3.4e38", -3.4e38f},
      {"1e-50", 0.0f},
      {"abc", 0.0f},
      {"12abc", 12.0f},
      // The largest float as the data file writes it, and what still rounds to it.
      {"3.40282347e+38", FLT_MAX},
      {"-3.4028235e38", -FLT_MAX}};
  for (auto [text, expected] : taken) {
    float value = 7.0f;
    EXPECT_TRUE(typed_float(text, value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(Convert, IntegersKeepTheLow16Bits) {
  const std::pair<const char*, int16_t> cases[] = {
      {"12.7", 12},
      {" -5", -5},
      {"+7", 7},
      {"32767", 32767},
      {"32768", -32768},
      {"65536", 0},
      {"65537", 1},
      {"-32769", 32767},
      {"x1", 0},
      {"", 0},
      {"99999999999999999999", -1},
  };
  for (auto [text, value] : cases) EXPECT_EQ(text_to_int16(text), value) << text;
}

}  // namespace
