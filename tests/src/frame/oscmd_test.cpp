// The escape to operating-system commands.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/console/console.h"
#include "platform/console/shell.h"
#include "src/frame/oscmd.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Oscmd, CommandLoopEndsOnLinesBeginningWithExit) {
  // Only lower-case exit at the start of the line ends the loop, so "exitnow" does and "EXIT" does
  // not. The line that ends it is passed to the shell as well.
  const std::pair<const char*, Lines> cases[] = {
      {"ls<Enter>exit<Enter>", {"ls", "exit"}},
      {"exitnow<Enter>", {"exitnow"}},
      {"exit x<Enter>", {"exit x"}},
      {"EXIT<Enter>Exit<Enter>exit<Enter>", {"EXIT", "Exit", "exit"}},
      {"   echo hi<Enter>exit<Enter>", {"echo hi", "exit"}},       // leading blanks dropped
      {"echo a,b<Enter>exit<Enter>", {"echo a,b", "exit"}},        // commas and semicolons
      {"echo a;exit<Enter>exit<Enter>", {"echo a;exit", "exit"}},  // are part of the line
      {"<C-c>exit<Enter>", {"", "exit"}},                          // an empty line is run too
  };
  for (const auto& [keys, lines] : cases) {
    harness::start(keys);
    oscmd(0);
    EXPECT_EQ(harness::commands(), lines) << keys;
    EXPECT_EQ(harness::keys_left(), 0u) << keys;
  }
}

// The line has 5 + 90 = 95 characters, of which 76 are kept and 19 ring. A spill would show up as
// a further command before exit.
TEST(Oscmd, ALineLongerThanThePromptTakesIsCutAndNothingSpills) {
  const std::string typed(90, 'x');
  harness::start("echo " + typed + "<Enter>exit<Enter>");
  oscmd(0);
  EXPECT_EQ(harness::commands(), (Lines{("echo " + typed).substr(0, 76), "exit"}));
  EXPECT_EQ(harness::bells(), 95 - 76);
}

TEST(Oscmd, PromptAndFrame) {
  harness::start("exit<Enter>");
  oscmd(0);
  EXPECT_EQ(harness::row(25), " (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <=");
  // With no keys the loop stops at its first prompt, which leaves the prompt screen in place to be
  // read.
  harness::start("");
  EXPECT_THROW(oscmd(0), console::KeysExhausted);
  EXPECT_EQ(harness::row(3), " Type exit to return to XYDRAW");
  EXPECT_EQ(harness::row(4), " DOS command? >");
}

TEST(Oscmd, DirectoryListingWaitsForOneKey) {
  // Two keys are given and one must remain: the listing takes x and leaves y.
  harness::start("xy");
  oscmd(1);
  ASSERT_EQ(harness::commands().size(), 1u);
  EXPECT_NE(harness::commands()[0].find("ls"), std::string::npos);
  EXPECT_EQ(harness::keys_left(), 1u);
}

// The listing command shows a name that holds an escape sequence as text.
TEST(Oscmd, TheListingShowsControlCharactersOfNamesAsQuestionMarks) {
  // This first run only fetches the text of the listing command, which is then run for real in a
  // directory holding the hostile name.
  harness::start("x");
  oscmd(1);
  ASSERT_EQ(harness::commands().size(), 1u);
  const std::string dir = harness::temp_dir();
  files::spit(dir + "/\x1b]0;owned\x07name", "");
  std::string listing;
  if (FILE* p = popen(("cd '" + dir + "' && " + harness::commands()[0]).c_str(), "r")) {
    char buf[4096];
    // fread returns 0 at the end of the output, and append with a length keeps whatever bytes the
    // command wrote.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) listing.append(buf, n);
    pclose(p);
  }
  // Each control character becomes one question mark, so the name keeps its length and the rest of
  // its text.
  EXPECT_NE(listing.find("?]0;owned?name"), std::string::npos) << listing;
  EXPECT_EQ(listing.find_first_of("\x1b\x07"), std::string::npos) << listing;
}

TEST(Oscmd, CapturedOutputGoesIntoTheScreen) {
  harness::start("");
  console::set_shell(nullptr);
  // The doubled backslash leaves the \n for the shell's printf to expand. The line sent to
  // standard error has to reach the screen too, after the other two.
  console::run("printf 'one\\ntwo\\n'; echo oops >&2");
  EXPECT_NE(harness::screen().find("one\ntwo\noops"), std::string::npos) << harness::screen();
}

}  // namespace
