// Keyboard input: breads, geti, breadf.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "src/frame/input.h"
#include "support/harness.h"

namespace {

std::string line(const std::string& keys, int leng = 20) {
  harness::start(keys);
  char buf[80] = "garbage";
  breads(buf, leng);
  return buf;
}

struct LineCase {
  const char* keys;
  const char* text;
  size_t left;  // keys not consumed
};

TEST(Breads, EndsAndStoresAsTyped) {
  const LineCase cases[] = {
      {"abc<Enter>", "abc", 0},
      {"ab<BS>c<Enter>", "ac", 0},
      {"<BS>x<Enter>", "x", 0},                  // a first backspace stores nothing
      {"  my title,next", "my title", 4},        // leading blanks dropped, comma ends
      {",; <Enter>a;", "a", 0},                  // leading separators skipped
      {"a b  <Enter>", "a b  ", 0},              // inner and trailing blanks kept
      {"<C-c>rest", "", 4},                      // Ctrl-C first: empty
      {" <C-c>x<Enter>", "\x03x", 0},            // Ctrl-C later is a character
      {"ab<LF>", "ab", 0},
      {"ab<Left>cd<Enter>", "ab", 0},            // an extended key stores 0 and its scan code
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(line(c.keys), c.text) << c.keys;
    EXPECT_EQ(harness::keys_left(), c.left) << c.keys;
  }
}

TEST(Breads, StopsAfterLengPlusOneKeysAndDropsTheNext) {
  EXPECT_EQ(line("abcdefghijklmnopqrstuVW"), "abcdefghijklmnopqrstu");
  EXPECT_EQ(harness::keys_left(), 1u);  // the 22nd key was consumed and dropped
  // backspaces count as keys
  EXPECT_EQ(line("ab<BS><BS>cdefghijklmnopqrsXY", 20), "cdefghijklmnopqrs");
  EXPECT_EQ(harness::keys_left(), 1u);
}

TEST(Breads, BackspaceClearsTheRestOfTheRow) {
  harness::start("abc<BS><Enter>");
  con::window(1, 2, 80, 25);
  con::cputs("name : ");
  char buf[22];
  breads(buf, 20);
  EXPECT_EQ(harness::row(2), "name : ab");
}

TEST(Geti, DigitsAndOthers) {
  const std::pair<const char*, int> cases[] = {{"7", 7}, {"0", 0}, {"9", 9}, {"x", 0}, {"-", 0}, {"<Enter>", 0}};
  for (auto [keys, value] : cases) {
    harness::start(keys);
    EXPECT_EQ(geti(), value) << keys;
  }
}

TEST(Breadf, ConvertsTheLeadingNumber) {
  const std::pair<const char*, float> cases[] = {
      {"1.5e2<Enter>", 150.0f}, {"abc<Enter>", 0.0f}, {"12abc<Enter>", 12.0f}, {"-.5<Enter>", -0.5f},
      {"  +3<Enter>", 3.0f}, {"1e<Enter>", 1.0f}, {"nan<Enter>", 0.0f}, {"0x10<Enter>", 0.0f},
      {"<C-c>", 0.0f},
  };
  for (auto [keys, value] : cases) {
    harness::start(keys);
    EXPECT_EQ(breadf(), value) << keys;
  }
}

}  // namespace
