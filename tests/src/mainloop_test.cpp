// The spine: start-up, banner, main menu, information screen, exit, restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "src/mainloop.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/program.h"
#include "tests/support/points.h"

namespace {

// Runs the whole program on a key script; returns the exit status, or -1 when
// the script ran out first (the program still running).
int run(const std::string& keys, std::vector<const char*> args = {"xydraw"}) {
  return support::run_program(keys, std::move(args));
}

TEST(Startup, BannerFillsTheScreenAndPauses) {
  harness::start("");
  console::window(1, 1, 80, 25);
  startup();
  EXPECT_EQ(harness::pauses(), (std::vector<unsigned>{10, 900}));
  EXPECT_EQ(harness::row(1), "            ░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░▓░");
  EXPECT_EQ(harness::row(25), harness::row(1));
  EXPECT_EQ(harness::row(2).substr(0, 12 + 2 * 3), "            ▓░");
  EXPECT_EQ(harness::row(3).substr(0, 12 + 2 * 3), "            ░▓");
  // Inner column c of the banner is screen column 14 + c.
  auto at = [](int row, int inner_col, size_t len) {
    std::u32string cells;
    for (int c = 0; c < 80; ++c) cells += console::screen().cells[row - 1][c].ch;
    return cells.substr(static_cast<size_t>(13 + inner_col), len);
  };
  EXPECT_EQ(at(3, 18, 10), U"WELCOME TO");
  EXPECT_EQ(at(9, 5, 38), U"X-Y PLOTTING AND CURVE FITTING PROGRAM");
  EXPECT_EQ(at(18, 10, 23), U"└──┴───┴───┴───┴───┴───");
  EXPECT_EQ(at(12, 10, 3), U"├ ■");
  EXPECT_EQ(at(24, 44, 4), U"v3.0");
  for (int row = 5; row <= 7; ++row) {
    if (row != 6) {
      EXPECT_NE(at(row, 5, 1), U" ") << row;  // the name spans inner columns 5-41
    }
    EXPECT_NE(at(row, 41, 1), U" ") << row;
    EXPECT_EQ(at(row, 4, 1), U" ");
    EXPECT_EQ(at(row, 42, 1), U" ");
  }
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(console::screen().cells[row - 1][61].ch, row % 2 ? U'▓' : U'░');
}

TEST(MainLoop, CtrlCAtThePromptGivesTheMenuWithDefaults) {
  EXPECT_EQ(run("<C-c>"), -1);
  EXPECT_EQ(harness::row(1), "File is : no file given");
  const console::Screen& s = console::screen();
  EXPECT_TRUE(s.cells[0][0].reverse && s.cells[0][22].reverse && !s.cells[0][23].reverse);
  EXPECT_EQ(harness::row(5).substr(19), "╔═════════════════════════════════════════╗");
  EXPECT_EQ(harness::row(17).substr(19), "╚═════════════════════════════════════════╝");
  EXPECT_EQ(harness::row(18), "                   position with arrows, select with space bar");
  EXPECT_EQ(harness::row(25), " (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <=");
  EXPECT_TRUE(s.cells[24][64].reverse && !s.cells[24][65].reverse);
  EXPECT_EQ(s.cells[10][10].bg, 1);
  EXPECT_EQ(s.cells[10][10].fg, 15);
  for (int n = 0; n < 10; ++n) {
    EXPECT_STREQ(ws.plbl[n], "empty");
    EXPECT_EQ(ws.nxy(n), 0);
  }
  EXPECT_EQ(ws.xmin, 0);
  EXPECT_EQ(ws.xmax, 100);
  EXPECT_EQ(ws.ymax, 100);
  EXPECT_EQ(ws.xint, 20.0f);
  EXPECT_EQ(ws.yint, 20.0f);
}

TEST(MainLoop, FileNamePromptShowsItsHint) {
  EXPECT_EQ(run(""), -1);
  EXPECT_EQ(harness::row(4), " (hit <CTRL> C to start without specifying a data file)");
  EXPECT_EQ(harness::row(6), "file name :");
}

TEST(Workspace, InitializeGivesTheDefaults) {
  harness::start("");
  initialize();
  EXPECT_STREQ(ws.title, "empty title");
  EXPECT_STREQ(ws.xlabel, "xlabel");
  EXPECT_STREQ(ws.ylabel, "ylabel");
  EXPECT_STREQ(ws.infilnam, "no file given");
  EXPECT_EQ(std::string(ws.ps, 10), "stdpqriecl");
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(ws.pf[n][1], 1);
    EXPECT_EQ(ws.pf[n][2], 1);
    EXPECT_EQ(ws.pf[n][3], 4);
  }
  EXPECT_EQ(ws.legpos[0], 85.0f);
  EXPECT_EQ(ws.legpos[1], 95.0f);
  EXPECT_EQ(ws.nds, 10);
}

TEST(Workspace, LongFileNameIsCutToTheField) {
  setfilnam("a-rather-long-file-name.dat");
  EXPECT_STREQ(ws.infilnam, "a-rather-long");
  setfilnam("abcdefghijklü.dat");  // the 13-byte cut falls inside the ü
  EXPECT_STREQ(ws.infilnam, "abcdefghijkl");
  setfilnam("ü.dat");
  EXPECT_STREQ(ws.infilnam, "ü.dat");
}

TEST(Exit, KeysOfTheQuestion) {
  // e and Escape both ask; r returns to the menu; n, Enter and Y end at once.
  EXPECT_EQ(run("<C-c>en"), 0);
  EXPECT_EQ(harness::screen(), std::string(24, '\n'));
  EXPECT_EQ(run("<C-c><Esc>Y"), 0);
  EXPECT_EQ(run("<C-c>e<Enter>"), 0);
  EXPECT_EQ(run("<C-c>er"), -1);
  EXPECT_EQ(harness::row(6).substr(19), "║          MAIN MENU                      ║");
}

TEST(Exit, QuestionText) {
  EXPECT_EQ(run("<C-c>e"), -1);
  EXPECT_EQ(harness::row(3), "write out file?  y or (n) :");
  EXPECT_EQ(harness::row(4), "(\"r\" to return to XYDRAW)");
}

TEST(Information, BoxAndReturn) {
  EXPECT_EQ(run("<C-c>f"), -1);
  EXPECT_EQ(harness::row(2), "       ╔═══════════════════════════════════════════════════════════╗");
  EXPECT_EQ(harness::row(3), "       ║       XYDRAW makes plots using 10 or less sets of data    ║");
  EXPECT_EQ(harness::row(6), "       ║    with any device that understands HPGL.                 ║");
  EXPECT_EQ(harness::row(7), "       ║                                                           ║");
  EXPECT_EQ(harness::row(8), "       ║     version 3.0                                           ║");
  EXPECT_EQ(harness::row(9), "       ╚═══════════════════════════════════════════════════════════╝");
  EXPECT_EQ(run("<C-c>fx"), -1);  // any key returns to the main menu
  EXPECT_EQ(harness::row(6).substr(19), "║          MAIN MENU                      ║");
}

TEST(Information, PointsToUndoAndTheManual) {
  EXPECT_EQ(run("<C-c>f"), -1);
  EXPECT_EQ(harness::row(11), "        In the main menu u undoes the last change and Ctrl-R redoes it.");
  EXPECT_EQ(harness::row(12), "        All keys and commands: man xydraw");
}

TEST(Restart, OnlyLowerCaseYRestarts) {
  for (const char* answer : {"Y", "n", "<Enter>", "q"}) {
    EXPECT_EQ(run(std::string("<C-c>s") + answer), -1);
    EXPECT_EQ(harness::pauses().size(), 2u) << answer;  // no second banner
  }
  EXPECT_EQ(run("<C-c>sy"), -1);
  EXPECT_EQ(harness::pauses().size(), 4u);
}

TEST(Restart, EmptiesTheDataSets) {
  harness::start("y");
  initialize();
  support::setcount(ws, 3, 5);
  support::xat(ws, 1, 3) = 7.0f;
  std::strcpy(ws.title, "changed");
  restart();
  EXPECT_EQ(ws.nxy(3), 0);
  EXPECT_STREQ(ws.title, "empty title");
  harness::start("Y");
  support::setcount(ws, 3, 5);
  restart();
  EXPECT_EQ(ws.nxy(3), 5);
  EXPECT_EQ(harness::row(4), " Are you sure you want to restart? (all data will be lost)");
  EXPECT_EQ(harness::row(5), " y or (n)");
}

TEST(MainLoop, OnlyTheFirstArgumentIsRead) {
  EXPECT_EQ(run("", {"xydraw", "no-such-file-1", "no-such-file-2"}), -1);
  EXPECT_EQ(harness::row(1), "File is : no file given");
}

}  // namespace

namespace {

TEST(Exit, AFailedSaveReturnsToTheMenuInsteadOfEnding) {
  // y, then Ctrl-C at the file-name prompt: nothing can be saved, a key, and
  // the program goes on with the workspace.
  EXPECT_EQ(run("<C-c>ey<C-c>x"), -1);
  EXPECT_EQ(harness::row(6).substr(19), "║          MAIN MENU                      ║");
  // File names typed at the prompt are short: work in a directory of our own.
  std::string dir = harness::temp_dir();
  char here[4096];
  ASSERT_TRUE(getcwd(here, sizeof here));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  EXPECT_EQ(run("<C-c>eynodir/out.dat<Enter>x"), -1);
  EXPECT_EQ(run("<C-c>eyout.dat<Enter>"), 0);
  EXPECT_EQ(access("out.dat", R_OK), 0);
  ASSERT_EQ(chdir(here), 0);
}

TEST(MainLoop, ReadCommandLoadsTheNamedFileAndCtrlCKeepsTheWorkspace) {
  std::string name = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";
  std::string dir = harness::temp_dir();
  std::string copy = dir + "/s.dat";
  ASSERT_EQ(std::system(("cp '" + name + "' '" + copy + "'").c_str()), 0);
  char here[4096];
  ASSERT_TRUE(getcwd(here, sizeof here));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  EXPECT_EQ(run("<C-c>rs.dat<Enter>"), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat          read of s.dat (u undoes it)");
  EXPECT_GT(ws.nxy(0), 0);
  EXPECT_EQ(run("<C-c>r<C-c>"), -1);
  EXPECT_EQ(harness::row(1), "File is : no file given");
  EXPECT_EQ(run("", {"xydraw", "s.dat"}), -1);
  EXPECT_EQ(harness::row(1), "File is : s.dat");
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace

namespace {

// Typed keys act only where they were typed: nothing spills from one input
// into the next, and a paste never selects in a menu.
class TypedKeys : public files::InFreshDirectory {
 protected:
  // The main menu as it stands after Ctrl-C at the start.
  static std::string fresh_menu() {
    run("<C-c>");
    return harness::screen();
  }
};

TEST_F(TypedKeys, ALongFileNameAtWIsCutAndTheRestIsDropped) {
  std::string alphabet;
  for (int i = 0; i < 300; ++i) alphabet += static_cast<char>('a' + i % 26);
  // A 40-character name as it is; one past the prompt's bound cut, the rest
  // dropped with a bell each, and the main menu back as it was.
  for (size_t length : {size_t{40}, size_t{NAME_LENG + 1}, size_t{300}}) {
    const std::string typed = alphabet.substr(0, length);
    const size_t kept = std::min(length, size_t{NAME_LENG + 1});
    EXPECT_EQ(run("<C-c>w" + typed + "<Enter>"), -1);
    EXPECT_EQ(files::entries(dir_), (std::set<std::string>{typed.substr(0, kept)})) << length;
    EXPECT_EQ(harness::bells(), static_cast<int>(length - kept)) << length;
    const std::string screen = harness::screen();
    EXPECT_EQ(screen, fresh_menu().replace(10, 13, typed.substr(0, 13))) << length;
    std::remove(typed.substr(0, kept).c_str());
  }
}

TEST_F(TypedKeys, AnArrowAtAWaitForAnyKeyLeavesTheNextMenuAlone) {
  // Each reaches a wait for any key in the main menu and comes back to it.
  const char* waits[] = {"f", "d", "rnothing.dat<Enter>", "wno/dir/x.dat<Enter>", "hno/dir/x.hpgl<Enter>", "v"};
  const std::string menu = fresh_menu();
  for (const char* wait : waits) {
    // Up, End and Del would select h, o and s in the menu through their scan codes.
    for (const char* key : {"<Up>", "<End>", "<Del>", "<F1>", "<PgDn>"}) {
      EXPECT_EQ(run(std::string("<C-c>") + wait + key), -1) << wait << key;
      std::string screen = harness::screen();
      EXPECT_EQ(screen.substr(screen.find('\n')), menu.substr(menu.find('\n'))) << wait << key;
      EXPECT_EQ(harness::commands().size(), wait[0] == 'd' ? 1u : 0u) << wait << key;
    }
  }
}

TEST_F(TypedKeys, APasteInAMenuOrAQuestionDoesNothing) {
  const std::string paste = "<Paste>write these notes, then h; o rm<Enter>e n</Paste>";
  const std::string menu = fresh_menu();
  const std::pair<std::string, std::string> cases[] = {
      {"<C-c>" + paste, menu},         // the main menu
      {"<C-c>e" + paste + "r", menu},  // the exit question
      {"<C-c>s" + paste + "n", menu},  // the restart question
      {"<C-c>f" + paste + "x", menu},  // a wait for any key
  };
  for (const auto& [keys, screen] : cases) {
    EXPECT_EQ(run(keys), -1) << keys;
    EXPECT_EQ(harness::screen(), screen) << keys;
    EXPECT_EQ(harness::bells(), 1) << keys;
    EXPECT_TRUE(harness::commands().empty()) << keys;
    EXPECT_TRUE(files::entries(dir_).empty()) << keys;
  }
}

TEST_F(TypedKeys, APasteAtTheNamePromptIsTheName) {
  EXPECT_EQ(run("<C-c>w<Paste>notes.dat<Enter>o ls<Enter></Paste>"), -1);
  EXPECT_EQ(files::entries(dir_), (std::set<std::string>{"notes.dat"}));
  EXPECT_TRUE(harness::commands().empty());  // the rest of the paste went with a bell
  EXPECT_EQ(harness::row(1), "File is : notes.dat");
  EXPECT_EQ(run("<C-c>w<Paste>ü.dat</Paste><Enter>"), -1);
  EXPECT_EQ(files::entries(dir_), (std::set<std::string>{"notes.dat", "ü.dat"}));
  EXPECT_EQ(harness::row(1), "File is : ü.dat");
}

TEST_F(TypedKeys, TheCommandPromptTakesTheWholeLine) {
  EXPECT_EQ(run("<C-c>oecho a,b; echo c<Enter>exit<Enter>"), -1);
  EXPECT_EQ(harness::commands(), (std::vector<std::string>{"echo a,b; echo c", "exit"}));
  const std::string screen = harness::screen();
  EXPECT_EQ(screen, fresh_menu());
}

}  // namespace

namespace {

TEST_F(TypedKeys, AUtf8LabelIsStoredAndShownAsTyped) {
  const std::string sample = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";
  ASSERT_EQ(std::system(("cp '" + sample + "' s.dat").c_str()), 0);
  EXPECT_EQ(run("mc€ Grüße<Enter>", {"xydraw", "s.dat"}), -1);
  EXPECT_STREQ(ws.plbl[0], "€ Grüße");
  EXPECT_EQ(harness::row(5), "  0          € Grüße");
}

}  // namespace

namespace {

// The exit question with unsaved changes: only y, n and r answer it.
class ExitQuestion : public files::InFreshDirectory {
 protected:
  // Starts with a point added to data set 0 in the editor, then asks to exit.
  static int exit_after_a_change(const std::string& answer) { return run("<C-c>l0<End><Esc>e" + answer); }
  static bool asking() { return harness::row(3) == "write out file?  y or (n) :"; }
};

TEST_F(ExitQuestion, OtherKeysLeaveTheQuestionAndTheWorkspace) {
  for (const char* key : {"<Esc>", "x", "e", "<Enter>", "<Up>", "<F1>", "<F10>", "<Del>", "<C-c>", "<Space>",
                          "<Paste>n</Paste>", "<Paste>y</Paste>", "1"}) {
    EXPECT_EQ(exit_after_a_change(key), -1) << key;
    EXPECT_TRUE(asking()) << key;
    EXPECT_EQ(harness::row(6), " The workspace has changes that are not saved:") << key;
    EXPECT_EQ(ws.nxy(0), 1) << key;
    EXPECT_TRUE(files::entries(dir_).empty()) << key;
  }
  // And the question still takes its answers afterwards.
  EXPECT_EQ(exit_after_a_change("<Esc>x<Up><F1>n"), 0);
}

TEST_F(ExitQuestion, AnswersInEitherCase) {
  EXPECT_EQ(exit_after_a_change("n"), 0);
  EXPECT_EQ(exit_after_a_change("N"), 0);
  EXPECT_TRUE(files::entries(dir_).empty());
  for (const char* back : {"r", "R"}) {
    EXPECT_EQ(exit_after_a_change(back), -1) << back;
    EXPECT_EQ(harness::row(6).substr(19), "║          MAIN MENU                      ║") << back;
    EXPECT_EQ(ws.nxy(0), 1) << back;
  }
  EXPECT_EQ(exit_after_a_change("Ysaved.dat<Enter>"), 0);
  EXPECT_EQ(files::entries(dir_), (std::set<std::string>{"saved.dat"}));
  // Once saved, nothing is unsaved: any key ends as before.
  EXPECT_EQ(run("<C-c>l0<End><Esc>wsaved.dat<Enter>e<Esc>"), 0);
}

TEST_F(ExitQuestion, AFailedOrCancelledSaveReturnsToTheMenu) {
  for (const char* save : {"ynodir/x.dat<Enter>x", "y<Esc>x", "y<C-c>x", "yab<Esc>x"}) {
    EXPECT_EQ(exit_after_a_change(save), -1) << save;
    EXPECT_EQ(harness::row(6).substr(19), "║          MAIN MENU                      ║") << save;
    EXPECT_EQ(ws.nxy(0), 1) << save;
    EXPECT_TRUE(files::entries(dir_).empty()) << save;
  }
  // Back in the menu the question asks again.
  EXPECT_EQ(exit_after_a_change("ynodir/x.dat<Enter>xe<Esc>"), -1);
  EXPECT_TRUE(asking());
  // An export is no save: the program says so and stays, and the question
  // asks again.
  EXPECT_EQ(exit_after_a_change("yx.csv<Enter>"), -1);
  EXPECT_NE(harness::screen().find("The table is written; the changes are not saved in a data file."),
            std::string::npos)
      << harness::screen();
  EXPECT_EQ(exit_after_a_change("yx.csv<Enter> e<Esc>"), -1);
  EXPECT_TRUE(asking());
  EXPECT_EQ(files::entries(dir_), (std::set<std::string>{"x.csv"}));
}

TEST_F(ExitQuestion, WithoutChangesAnyKeyButREndsAsBefore) {
  for (const char* key : {"<Esc>", "x", "<Up>", "<F1>", "N", "Y"}) {
    EXPECT_EQ(run(std::string("<C-c>e") + key), 0) << key;
  }
  // A change undone is no change.
  EXPECT_EQ(run("<C-c>l0<End><Esc>ue<Esc>"), 0);
  EXPECT_TRUE(files::entries(dir_).empty());
}

// The view changes nothing: a data set of line type 2 (dots at its points)
// keeps its style through v, so w writes the file as it was read and the
// exit question has nothing to ask.
TEST_F(ExitQuestion, TheViewKeepsALineTypeTwoStyle) {
  std::string text = files::slurp(XY_SOURCE_DIR "/examples/sample.dat");
  const size_t style = text.find("3,3,2,+;");
  ASSERT_NE(style, std::string::npos);
  text.replace(style, 8, "3,2,2,+;");
  files::spit("dots.dat", text);
  EXPECT_EQ(run("v<Esc>e<Esc>", {"xydraw", "dots.dat"}), 0);
  EXPECT_EQ(run("v<Esc>wcopy.dat<Enter>e<Esc>", {"xydraw", "dots.dat"}), 0);
  EXPECT_EQ(files::slurp("copy.dat"), text);
}

TEST_F(ExitQuestion, AFileNameIsText) {
  // Esc cancels at every file-name prompt; no control key lands in a name.
  EXPECT_EQ(run("<C-c>w<Esc><Enter>x"), -1);
  EXPECT_EQ(run("<C-c>h<Esc><Enter>x"), -1);
  EXPECT_EQ(run("<C-c>r<Esc><Enter>"), -1);
  EXPECT_EQ(harness::row(1), "File is : no file given");
  EXPECT_TRUE(files::entries(dir_).empty());
  EXPECT_EQ(run("<C-c>wa<C-d>b<C-z>c<Tab>\x1c<Up>.dat<Enter>"), -1);
  EXPECT_EQ(files::entries(dir_), (std::set<std::string>{"abc.dat"}));
  EXPECT_EQ(harness::row(1), "File is : abc.dat");
}

}  // namespace
