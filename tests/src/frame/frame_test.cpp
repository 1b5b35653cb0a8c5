// The status line shows the file name as text: its control characters are
// drawn as "?", never obeyed by the screen or the terminal behind it.
#include <gtest/gtest.h>

#include <cstring>

#include "src/frame/frame.h"
#include "src/workspace.h"
#include "support/harness.h"

namespace {

// A name is kept as it is shown, so every place that shows it (the status
// line, the point editor's header, the undo hint) shows it safely.
TEST(Frame, TheStatusLineShowsControlCharactersOfTheNameAsQuestionMarks) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain.dat", "File is : plain.dat"},
      {"\x1b[2Jclear", "File is : ?[2Jclear"},
      {"a\rb\nc\bd\x0e", "File is : a?b?c?d?"},
      {"\xc2\x9d"
       "0;t\xc2\x9c",
       "File is : ?0;t?"},
      {"caf\xc3\xa9.dat", "File is : caf\xc3\xa9.dat"},
  };
  for (const auto& [name, shown] : cases) {
    harness::start("");
    initialize();
    setfilnam(name);
    setupwindow();
    EXPECT_EQ(harness::row(1), shown) << name;
    EXPECT_EQ(harness::row(2), "") << name;
  }
}

}  // namespace
