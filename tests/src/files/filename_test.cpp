// File names: every prompt takes names up to the longest a file can have and
// uses them whole; the status line shows the name without its directory, cut
// to its field but never inside a character.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/files/datafile.h"
#include "src/frame/frame.h"
#include "src/hpgl/hpgl.h"
#include "src/mainloop.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using files::entries;

TEST(StatusLine, ShowsTheBaseNameCutAtACharacter) {
  struct Case {
    std::string name, field, shown;  // shown: the field as the screen shows it
  };
  const std::string e7 = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";  // seven of é
  const Case cases[] = {
      {"short.dat", "short.dat", "short.dat"},
      {"a-rather-long-file-name.dat", "a-rather-long", "a-rather-long"},
      {"/home/user/plots/run.dat", "run.dat", "run.dat"},
      {"dir/sub/exactly13.dat", "exactly13.dat", "exactly13.dat"},
      {"relative/", "relative/", "relative/"},  // no name after the slash: shown as typed
      {e7 + ".dat", e7.substr(0, 12), e7.substr(0, 12)},
      {"abcdefghijk\xe2\x82\xac.dat", "abcdefghijk", "abcdefghijk"},         // the euro sign needs bytes 12 to 14
      {"abcdefghijkl\xff\xfe", "abcdefghijkl\xff", "abcdefghijkl\xc3\xbf"},  // a stray byte is one character
  };
  for (const Case& c : cases) {
    harness::start("");
    initialize();
    setfilnam(c.name.c_str());
    EXPECT_EQ(ws.infilnam, c.field) << c.name;
    clearwindow();
    EXPECT_EQ(harness::row(1), "File is : " + c.shown) << c.name;
  }
}

// A name of 255 characters, typed at each of the three prompts, is the name
// used; no key of it is left over to run as a menu command.
class LongNames : public files::InFreshDirectory {
 protected:
  const std::string name_ = std::string(251, 'n') + ".dat";
};

TEST_F(LongNames, EveryPromptTakesAndUsesTheWholeName) {
  harness::start(name_ + "<Enter>");
  initialize();
  ASSERT_TRUE(writefile());
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_EQ(entries("."), std::set<std::string>{name_});
  EXPECT_EQ(harness::row(1), "File is : nnnnnnnnnnnnn");

  harness::start(name_ + "<Enter>");
  initialize();
  char typed[NAME_LENG + 2];
  getfilnam(typed);
  EXPECT_EQ(typed, name_);
  getfile(typed);
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_STREQ(ws.title, "empty title");
  EXPECT_EQ(harness::row(1), "File is : nnnnnnnnnnnnn");

  const std::string plot = std::string(250, 'p') + ".hpgl";
  harness::start(plot + "<Enter>");
  initialize();
  plotterplot();
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_EQ((std::set<std::string>{name_, plot}), entries("."));
}

}  // namespace
