// printf-style formatting into strings, short and long.
#include <gtest/gtest.h>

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

}  // namespace
