// Text-to-number conversions of typed and file input.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "src/frame/convert.h"

namespace {

TEST(Convert, Numbers) {
  // The longest leading number counts: an exponent without digits is dropped, so "1e" is 1, and
  // "0x1p3" stops after its 0. The words inf and nan are no numbers here, though the C conversion
  // takes them.
  const std::pair<const char*, double> cases[] = {
      {"1.5e2", 150.0},
      {"  -2.5xyz", -2.5},
      {"+.25", 0.25},
      {"7.", 7.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"abc", 0.0},
      {"", 0.0},
      {".", 0.0},
      {"-", 0.0},
      {"e5", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x1p3", 0.0},
      {"1 2", 1.0},
      // every digit a double holds
      {"1700000060.5", 1700000060.5},
      {"3.141592653589793", 3.141592653589793},
      {"1e-300", 1e-300},
      {"0.1", 0.1},
      {"1e39", 1e39},
  };
  // Exact equality is meant: a detour through float would lose the .5 of 1700000060.5 and overflow
  // on 1e39.
  for (auto [text, value] : cases) EXPECT_EQ(text_to_double(text), value) << text;
  EXPECT_TRUE(std::isinf(text_to_double("1e309")));
  EXPECT_TRUE(std::isinf(text_to_double("-1e400")) && text_to_double("-1e400") < 0);
}

TEST(Convert, ATypedNumberMustBeAFiniteDouble) {
  // "infant" is refused because its first three letters already read as infinity.
  const char* refused[] = {"1e309",     "-1e309", "1e400",  "1.8e308", "inf",   " -Inf",
                           "+INFINITY", "nan",    "NaN(1)", "-nan",    "infant"};  // as the C conversion reads them
  for (const char* text : refused) {
    // The 7 must survive a refusal: the caller's value is written only when the text is taken.
    double value = 7.0;
    EXPECT_FALSE(typed_double(text, value)) << text;
    EXPECT_EQ(value, 7.0) << text;
  }
  // Too small a number becomes 0 and is taken, unlike one too large. The limits are those of a
  // double, so -3.5e38, beyond a float, passes, and so does DBL_MAX itself.
  const std::pair<const char*, double> taken[] = {{"3.4e38", 3.4e38},
                                                  {"-3.5e38", -3.5e38},
                                                  {"1e-400", 0.0},
                                                  {"abc", 0.0},
                                                  {"12abc", 12.0},
                                                  {"1.7976931348623157e308", DBL_MAX},
                                                  {"-1.7976931348623157e308", -DBL_MAX}};
  for (auto [text, expected] : taken) {
    // No case expects 7, so the 0 for "abc" must really have been written.
    double value = 7.0;
    EXPECT_TRUE(typed_double(text, value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

// A number and nothing else, blanks around it aside.
TEST(Convert, AWholeNumber) {
  // Text that merely begins with a number, such as a date or a time, fails, and so does "1e",
  // which text_to_double reads as 1.
  const std::pair<const char*, bool> cases[] = {
      {"1709251200", true}, {" -2.5e3 ", true}, {"+.5", true}, {"7.", true},   {"2024-03-01", false}, {"1 2", false},
      {"1e", false},        {"", false},        {"  ", false}, {"inf", false}, {"0x1p3", false},      {"12:30", false},
  };
  for (const auto& [text, whole] : cases) EXPECT_EQ(whole_number(text), whole) << text;
}

TEST(Convert, IntegersKeepTheLow16Bits) {
  // The fraction is cut off, then the value wraps: 32768 is 0x8000 and reads as -32768, 65537
  // leaves 1, and -32769 comes round to 32767. The row of nines is one less than a multiple of
  // 65536, so its low 16 bits are all ones, which is -1.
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
