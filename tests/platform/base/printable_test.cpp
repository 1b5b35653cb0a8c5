// Control characters of outside text are shown as "?"; every other character
// keeps its bytes.
#include "platform/base/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlCharactersBecomeQuestionMarks) {
  const std::pair<std::string, std::string> cases[] = {
      {"data.dat", "data.dat"},
      {"", ""},
      {"\x1b]0;owned\x07.dat", "?]0;owned?.dat"},  // window title
      {"\x1b]52;c;aGk=\x1b\\", "?]52;c;aGk=?\\"},  // clipboard
      {"a\tb\nc\rd\be\x7f", "a?b?c?d?e?"},         // C0 and DEL
      {"\xc2\x9b"
       "2J \xc2\x9d"
       "0;x",
       "?2J ?0;x"},  // C1 as UTF-8
      {"\x9b"
       "2J",
       "?2J"},  // C1 as a raw byte
      {"caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5", "caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5"},
      {"caf\xe9", "caf\xe9"},  // Latin-1 stays as it was
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(base::printable(text), shown) << text;
}

}  // namespace
