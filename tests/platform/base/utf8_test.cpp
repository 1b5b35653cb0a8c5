// UTF-8 counting and cutting, the held-back end of a stream, and cell widths.
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, CountAndStepBackReadCharactersAsDecodeDoes) {
  const struct {
    std::string text;
    size_t count;
    size_t last;  // where the last character begins
  } cases[] = {
      {"", 0, 0},
      {"abc", 3, 2},
      {"a\u00e9", 2, 1},
      {"\u6570\u636e", 2, 3},
      {"x\U0001F600", 2, 1},
      {"\xe9t\xe9", 3, 2},  // Latin-1 bytes stand for themselves
      {"a\xc3", 2, 1},      // a first byte cut off
      {"\xe6\x95", 2, 1},   // a character cut short: two bytes of their own
      {"\xc0\xaf", 2, 1},   // overlong
      {std::string("a\0b", 3), 3, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::utf8::count(c.text), c.count) << c.text;
    EXPECT_EQ(base::utf8::previous(c.text, c.text.size()), c.last) << c.text;
  }
  EXPECT_EQ(base::utf8::previous("\u6570\u636e", 3), 0u);
}

TEST(Utf8, TheIncompleteEndOfAStream) {
  const struct {
    std::string text;
    size_t held;
  } cases[] = {
      {"abc", 0},
      {"ab\xc3", 1},
      {"ab\xe6\x95", 2},
      {"ab\xf0\x9f\x98", 3},
      {"ab\xe6\x95\xb0", 0},      // complete
      {"ab\xf0\x9f\x98\x80", 0},  // complete
      {"ab\x95", 0},              // a continuation byte without its first byte
      {"\xe6\x95\xb0\x95", 0},
      {"\xc3\xa9\xa9", 0},  // more continuation bytes than the first byte asks
  };
  for (const auto& c : cases) EXPECT_EQ(base::utf8::incomplete(c.text), c.held) << testing::PrintToString(c.text);
}

TEST(Utf8, CellsOfCharactersAndTexts) {
  const struct {
    char32_t cp;
    int cells;
  } cases[] = {
      {U'a', 1},      {U'\u00e9', 1}, {U'\u2550', 1},  // box drawing is narrow
      {U'\u2591', 1}, {U'\u25a0', 1}, {U'\u2800', 1},  // shades, squares, braille
      {U'\u6570', 2}, {U'\u3042', 2}, {U'\uac00', 2},  // Chinese, Japanese, Korean
      {U'\uff21', 2}, {U'\u3000', 2}, {U'\U0001F600', 2},
      {U'\u0301', 0}, {U'\u200b', 0},                // a combining mark, a zero-width space
      {U'\0', 1},     {U'\x1b', 1},   {U'\x85', 1},  // controls show as U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(base::utf8::width(c.cp), c.cells) << static_cast<unsigned>(c.cp);
  EXPECT_EQ(base::utf8::width("ab\u6570\u636e\u00e9"), 7);
  EXPECT_EQ(base::utf8::compose(U'e', U'\u0301'), U'\u00e9');
  EXPECT_EQ(base::utf8::compose(U'\u1100', U'\u1161'), U'\uac00');  // Hangul jamo to a syllable
  EXPECT_EQ(base::utf8::compose(U'q', U'\u0301'), U'\0');
  EXPECT_EQ(base::utf8::shown(U'\x01'), U'\uFFFD');
  EXPECT_EQ(base::utf8::shown(U'\u00a0'), U'\u00a0');
}

TEST(Utf8, CutsNeverSplitACharacter) {
  const std::string text = "ab\u6570\u636ec";  // 1 + 1 + 2 + 2 + 1 cells, 1 + 1 + 3 + 3 + 1 bytes
  const struct {
    int limit;
    size_t by_cells, by_bytes;
  } cases[] = {
      {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 5, 2}, {5, 5, 5}, {6, 8, 5}, {7, 9, 5}, {8, 9, 8}, {40, 9, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::utf8::cut_cells(text, c.limit), c.by_cells) << c.limit;
    EXPECT_EQ(base::utf8::cut_bytes(text, static_cast<size_t>(c.limit)), c.by_bytes) << c.limit;
  }
  // A mark of no width stays with the character it follows.
  EXPECT_EQ(base::utf8::cut_cells("e\u0301x", 1), 3u);
}

}  // namespace
