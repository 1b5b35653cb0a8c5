// The screen model of the console.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "support/harness.h"

namespace {

TEST(Console, WindowHomesTheCursorAndGotoxyIsRelative) {
  harness::start("");
  console::window(10, 5, 20, 8);
  console::cputs("a");
  console::gotoxy(3, 2);
  console::cputs("b");
  EXPECT_EQ(harness::row(5), "         a");
  EXPECT_EQ(harness::row(6), "           b");
  EXPECT_EQ(console::wherex(), 4);
  EXPECT_EQ(console::wherey(), 2);
}

TEST(Console, OutputIsNotClippedByTheWindowAndNewlineGoesToColumnOne) {
  harness::start("");
  console::window(70, 3, 75, 4);
  console::cputs("0123456789\nxy");
  EXPECT_EQ(harness::row(3), std::string(69, ' ') + "0123456789");
  EXPECT_EQ(harness::row(4), "xy");
}

TEST(Console, ClearWindowAndClearToEndOfRowStayInsideTheWindow) {
  harness::start("");
  for (int r = 1; r <= 3; ++r) {
    console::gotoxy(1, r);
    console::cputs("##########");
  }
  console::window(3, 2, 6, 3);
  console::textbackground(1);
  console::clrscr();
  EXPECT_EQ(harness::row(1), "##########");
  EXPECT_EQ(harness::row(2), "##    ####");
  EXPECT_EQ(console::screen().cells[1][2].bg, 1);
  console::window(1, 1, 8, 25);
  console::gotoxy(4, 1);
  console::clreol();
  EXPECT_EQ(harness::row(1), "###     ##");
}

TEST(Console, NewlineOnTheLastRowScrollsTheWholeScreen) {
  harness::start("");
  console::cputs("status");
  console::window(1, 2, 80, 24);
  console::gotoxy(1, 23);
  console::cputs("bottom\n\nlast");
  EXPECT_EQ(harness::row(1), "");  // the status line scrolled away
  EXPECT_EQ(harness::row(23), "bottom");
  EXPECT_EQ(harness::row(25), "last");
}

TEST(Console, ReverseVideoAndBoxCharactersOneCellEach) {
  harness::start("");
  console::cputs("a\x1b[7m╔═b\x1b[0mc");
  const console::Screen& s = console::screen();
  EXPECT_EQ(harness::row(1), "a╔═bc");
  EXPECT_FALSE(s.cells[0][0].reverse);
  EXPECT_TRUE(s.cells[0][1].reverse && s.cells[0][2].reverse && s.cells[0][3].reverse);
  EXPECT_FALSE(s.cells[0][4].reverse);
}

// A parameter of any length is read without overflow: it saturates, so a huge
// one is no code while leading zeros still leave the code itself.
TEST(Console, EscapeParametersOfAnyLength) {
  struct Case {
    const char* parameter;
    bool reverse;
  } cases[] = {{"99999999999999999999", false},
               {"00000000000000000007", true},
               {"10000000000000000007", false},
               {"2147483648", false},
               {"7", true}};
  for (const Case& c : cases) {
    harness::start("");
    console::cputs((std::string("a\x1b[") + c.parameter + "mb").c_str());
    EXPECT_EQ(harness::row(1), "ab") << c.parameter;
    EXPECT_EQ(console::screen().cells[0][1].reverse, c.reverse) << c.parameter;
  }
}

TEST(Console, WideCharactersTakeTwoCellsAndAreNeverSplit) {
  harness::start("");
  console::cputs("a\x1b[7m数\x1b[0mb");
  EXPECT_EQ(harness::row(1), "a数b");
  EXPECT_EQ(console::wherex(), 5);
  EXPECT_TRUE(console::screen().cells[0][1].reverse && console::screen().cells[0][2].reverse);
  // At the right edge a wide character goes to the next row whole.
  console::gotoxy(79, 2);
  console::cputs("x数");
  EXPECT_EQ(harness::row(2), std::string(78, ' ') + "x");
  EXPECT_EQ(harness::row(3), "数");
  EXPECT_EQ(console::wherex(), 3);
  // Writing over either half of one blanks its other half; so does a clear.
  const struct {
    int column;
    const char* write;  // "" clears to the end of the row
    const char* row;
  } cases[] = {
      {2, "x", " x据数"}, {3, "y", "数y 数"}, {2, "一", " 一 数"}, {6, "", "数据"}, {5, "", "数据"},
  };
  for (const auto& c : cases) {
    console::gotoxy(1, 5);
    console::cputs("数据数");
    console::gotoxy(c.column, 5);
    if (*c.write) {
      console::cputs(c.write);
    } else {
      console::clreol();
    }
    EXPECT_EQ(harness::row(5), c.row) << c.column << " " << c.write;
  }
  console::gotoxy(1, 7);
  console::cputs("数据数|");
  console::window(2, 7, 5, 7);  // its edges through two wide characters
  console::clrscr();
  EXPECT_EQ(harness::row(7), "      |");
}

TEST(Console, BackspaceStepsOverAWideCharacterAndControlsShow) {
  harness::start("数<BS>x");
  console::getche();
  console::getche();
  EXPECT_EQ(console::wherex(), 1);
  console::getche();
  EXPECT_EQ(harness::row(1), "x");  // the other half blanked
  console::cputs(std::string("a\0b\x01", 4) + "e\u0301q\u0301");
  // A mark of no width takes no cell: it joins the character before it where
  // they compose to one, else it is dropped.
  EXPECT_EQ(harness::row(1), "xa\ufffdb\ufffd\u00e9q");
}

TEST(Console, ExtendedKeysAndPutBack) {
  harness::start("a<Up><F10>b");
  EXPECT_EQ(console::getche(), 'a');
  EXPECT_EQ(console::getch(), 0);
  EXPECT_EQ(console::getch(), console::SC_UP);
  EXPECT_EQ(console::getch(), 0);
  EXPECT_EQ(console::getch(), console::SC_F10);
  console::ungetch('z');
  EXPECT_EQ(console::getche(), 'z');  // returned again, not echoed
  EXPECT_EQ(console::getche(), 'b');
  EXPECT_EQ(harness::row(1), "ab");
  EXPECT_THROW(console::getch(), console::KeysExhausted);
}

TEST(Console, EchoOfBackspaceMovesTheCursorAndEnterLeavesIt) {
  harness::start("ab<BS>c<Enter>d");
  for (int i = 0; i < 6; ++i) console::getche();
  EXPECT_EQ(harness::row(1), "acd");
}

TEST(Console, AnyKeyTakesTheWholeKey) {
  for (const char* key : {"<Up>", "<End>", "<Del>", "<F1>", "q"}) {
    harness::start(std::string(key) + "x");
    console::anykey();
    EXPECT_EQ(console::getch(), 'x') << key;
  }
}

}  // namespace

namespace {

TEST(Console, TheQuitQuestionIsAskedOverASavedScreen) {
  harness::start("r");
  console::cputs("the screen before");
  console::set_quit_question([] {
    console::window(1, 1, 80, 25);
    console::clrscr();
    console::cputs("quit? ");
    console::getche();
  });
  console::quit();  // answered by returning: the screen, window and cursor come back
  EXPECT_EQ(harness::row(1), "the screen before");
  EXPECT_EQ(console::wherex(), 18);
  console::set_quit_question(nullptr);
  try {
    console::quit();
    ADD_FAILURE() << "no exit without a question";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
  }
}

}  // namespace
