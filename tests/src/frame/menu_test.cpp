// The boxed menu: hot keys, digits, the highlight and its redraws.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/console/console.h"
#include "src/frame/menu.h"
#include "src/workspace.h"
#include "support/harness.h"

namespace {

// Row 0 is the title and the items follow from row 1. A row holds 39 characters and its
// terminator, and strcpy does not check that. The tests share the array, so each sets the rows it
// depends on.
char rows[20][40];

void fill_main() {
  const char* items[] = {"MAIN MENU",
                         "(C)urve fit a data set         =>",
                         "(T)ransform a data set         =>",
                         "(W)rite out this data file      |",
                         "write out an (H)pgl file        |",
                         "(R)ead in a data file           |",
                         "(S)tart the program over        |",
                         "(K)ill a data set               |",
                         "(M)odify titles, legend, etc.  =>",
                         "program in(F)ormation           |"};
  for (int i = 0; i < 10; ++i) std::strcpy(rows[i], items[i]);
}

// The 16 is the length of the hot key string and the 9 the number of items. A letter gives its
// place in the string: f is 9, then two blanks, then v is 12 and e is 16.
int main_menu(const std::string& keys) {
  harness::start(keys);
  fill_main();
  return menudisp(16, 9, rows, "ctwhrskmf  vodle");
}

struct KeyCase {
  const char* keys;
  int result;
};

TEST(Menu, KeysGiveTheirResults) {
  // A capital also finds its lower-case hot key, so V gives 12. Enter does not select; only the
  // space bar takes the highlighted item. Ten downs from item 1 would pass the end, and the
  // highlight stops at 9.
  const KeyCase cases[] = {
      {"C", 1},
      {"c", 1},
      {"t", 2},
      {"f", 9},
      {"v", 12},
      {"V", 12},
      {"o", 13},
      {"d", 14},
      {"l", 15},
      {"e", 16},
      {"9", 9},
      {"1", 1},
      {"<Esc>", -1},
      {"<Down><Down><Space>", 3},
      {"<Space>", 1},
      {"<Enter><Enter>c", 1},
      {"<LF>2", 2},
      // blank and 0 are invalid: the menu is drawn again and the next key decides
      {" c", 1},
      {"0t", 2},
      {"x<Down><Space>", 2},
      {"<BS><Tab><C-c>w", 3},
      // extended keys other than the vertical arrows change nothing
      {"<Right><PgDn><F1><Space>", 1},
      // the highlight stays within the items
      {"<Up><Space>", 1},
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Space>", 9},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(main_menu(c.keys), c.result) << c.keys;
}

// The folding works one way only: a typed capital may match a small letter, but a capital in the
// string needs the capital key.
TEST(Menu, UpperCaseHotKeyIsNotMatchedByLowerCaseLetter) {
  harness::start("s<Esc>");
  std::strcpy(rows[0], "T");
  std::strcpy(rows[1], "one");
  std::strcpy(rows[2], "two");
  EXPECT_EQ(menudisp(3, 2, rows, "aS "), -1);  // s does not match "S"; Esc ends
  harness::start("S");
  EXPECT_EQ(menudisp(3, 2, rows, "aS "), 2);
}

// The letter a stands at places 2 and 4, and 4 is returned, so a repeated hot key hides the
// earlier one.
TEST(Menu, LastOfSeveralMatchingPositionsWins) {
  harness::start("a");
  std::strcpy(rows[0], "T");
  EXPECT_EQ(menudisp(4, 2, rows, "xaya"), 4);
}

// Four items do not fit three hot key places. The script is empty, so asking for a key would
// throw; a plain -1 shows that none was read.
TEST(Menu, TooManyItemsReturnsAtOnceDrawingNothing) {
  harness::start("");
  EXPECT_EQ(menudisp(3, 4, rows, "abc"), -1);
  EXPECT_EQ(harness::row(5), "");
}

// Place 5 of the string is a blank and there are only three items, yet 5 comes back, so a caller
// has to expect digits that name no item.
TEST(Menu, DigitBeyondTheItemsIsReturnedAsIs) {
  harness::start("5");
  std::strcpy(rows[0], "CHANGES TO PLOT PARAMETERS");
  EXPECT_EQ(menudisp(14, 3, rows, "mcs      vodle"), 5);
}

TEST(Menu, DrawsTheBoxWithTheHighlightOnItemOne) {
  main_menu("<Esc>");
  EXPECT_EQ(harness::screen(),
            "\n\n\n\n"
            "                   ╔═════════════════════════════════════════╗\n"
            "                   ║          MAIN MENU                      ║\n"
            "                   ╠═════════════════════════════════════════╣\n"
            "                   ║  1.  (C)urve fit a data set         =>  ║\n"
            "                   ║  2.  (T)ransform a data set         =>  ║\n"
            "                   ║  3.  (W)rite out this data file      |  ║\n"
            "                   ║  4.  write out an (H)pgl file        |  ║\n"
            "                   ║  5.  (R)ead in a data file           |  ║\n"
            "                   ║  6.  (S)tart the program over        |  ║\n"
            "                   ║  7.  (K)ill a data set               |  ║\n"
            "                   ║  8.  (M)odify titles, legend, etc.  =>  ║\n"
            "                   ║  9.  program in(F)ormation           |  ║\n"
            "                   ╚═════════════════════════════════════════╝\n"
            "                   position with arrows, select with space bar"
            "\n\n\n\n\n\n\n");
  // The cells count from 0 while the screen rows and columns count from 1: cells[7][22] is row 8,
  // column 23.
  const console::Screen& s = console::screen();
  EXPECT_TRUE(s.cells[5][30].reverse);  // title from column 31
  EXPECT_FALSE(s.cells[5][29].reverse);
  EXPECT_TRUE(s.cells[7][22].reverse);  // item 1: "1." from column 23
  EXPECT_FALSE(s.cells[8][22].reverse);
  EXPECT_FALSE(s.cells[7][61].reverse);  // the right border is normal
}

// Takes a row counted from 1 and looks at column 23, where the item number begins. Item n stands
// on row 7 + n.
bool reversed(int screen_row) { return console::screen().cells[screen_row - 1][22].reverse; }

TEST(Menu, HighlightFollowsTheArrowsAndSurvivesAnInvalidKey) {
  // If the redraw after x put the highlight back on item 1, the up would leave it on row 8 instead
  // of row 9.
  main_menu("<Down><Down>x<Up><Esc>");
  EXPECT_TRUE(reversed(9));  // item 2 after two downs, an invalid key and an up
  EXPECT_FALSE(reversed(8));
  EXPECT_FALSE(reversed(10));
}

TEST(Menu, ArrowRewritesOnlyTheTwoItemRows) {
  // After the first draw, mark every cell; an arrow may only touch rows 8 and 9.
  struct Marker : console::KeySource {
    int step = 0;
    // The menu asks for its first key once the box is drawn, so this call is the moment to paint
    // over it.
    int next_key() override {
      if (step++ == 0) {
        for (int r = 1; r <= 25; ++r) {
          console::window(1, r, 80, r);
          console::cputs(std::string(79, '#').c_str());  // 80 would wrap
        }
        // The one-row windows used for marking must not remain, or the menu's next writes would
        // land in row 25.
        console::window(1, 2, 80, 24);
        return console::EXTENDED | console::SC_DOWN;
      }
      // 27 is Esc, which ends the menu.
      return 27;
    }
  } marker;
  harness::start("");
  fill_main();
  console::set_keys(&marker);
  menudisp(16, 9, rows, "ctwhrskmf  vodle");
  for (int r = 1; r <= 25; ++r) {
    std::string text = harness::row(r);
    // Only 79 columns were marked, so the last one is left out of the comparison.
    bool touched = text.substr(0, 79) != std::string(79, '#');
    EXPECT_EQ(touched, r == 8 || r == 9) << "row " << r << ": " << text;
  }
  // The item text is 37 characters long, columns 23 to 59. The two marks after it show that the
  // rewrite stops there and does not pad to the border.
  EXPECT_EQ(harness::row(8).substr(22, 39), std::string("1.  (C)urve fit a data set         =>") + "##");
}

}  // namespace
