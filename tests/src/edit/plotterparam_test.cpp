// The table of pens, line types, plot characters or symbols and plot modes.
#include "src/edit/plotterparam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editors.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

// The heading fills rows 1 to 13 of the screen, so the first listed data set stands on row 14 in
// the tests below.
const char* const HELP =
    "File is : no file given\n"
    "LINE TYPE: 1 = solid line        4 = short dash  7 = long dash-short dash\n"
    "           2 = dots at points    5 = long dash   8 = long dash-2 short dash\n"
    "           3 = even spaced dots  6 = dash-dot\n"
    "COLUMN 4:  character can be any keyboard character (except ;)\n"
    "           symbol is specified by--> hollow:s=square; t=triangle; d=diamond;\n"
    "             p=pentagon; c=circle;  filled:q=squ; r=tri; i=dia; e=pent; l=cir;\n"
    "COLUMN 5:  tells whether column 4 refers to a character or a symbol\n"
    "\n"
    "                                    character   1 = character, 2 = char. w/line\n"
    " data set      pen      line type   or symbol   3 = symbol,    4 = sym. w/line\n"
    "              (1-6)    (see above)  (see above) 5 = line alone\n"
    " --------     -----    -----------  ----------- ------------------------------\n";

// Data sets 0, 3 and 7 with points and labels.
void three(const std::string& keys) {
  // The workspace is set up by begin first, and the points and labels go in afterwards; the test
  // without points relies on begin alone leaving every data set empty.
  editors::begin(keys);
  // The gaps in the numbers keep a row from being mistaken for a data set: 0, 3 and 7 stand on
  // rows 14, 15 and 16, so an edit two rows down must land in set 7.
  for (int n : {0, 3, 7}) {
    editors::fill(n, 2);
    std::snprintf(ws.plbl[n], sizeof ws.plbl[n], "set %d", n);
  }
}

TEST(Table, SnapshotWithDataSets037) {
  three("");
  ws.pf[3][1] = 2;
  ws.pf[3][2] = 5;
  ws.pf[3][3] = 1;
  ws.ps[3] = '+';
  // With no keys in the script the editor is still waiting for input when it stops, so finishes
  // gives false and the screen stays as first drawn.
  EXPECT_FALSE(editors::finishes(plotterparam));
  // Rows are joined by line breaks: 13 of heading, 3 of data, a blank one and the prompt on row
  // 18, then empty rows down to 25.
  EXPECT_EQ(harness::screen(), std::string(HELP) +
                                   "    0          1          1          s          4    set 0\n"
                                   "    3          2          5          +          1    set 3\n"
                                   "    7          1          1          e          4    set 7\n"
                                   "\n"
                                   " position cursor with arrows,  Hit <ESC> when finished\n"
                                   "\n\n\n\n\n\n");
  // Each run reads row:first-last in screen cells. The file name takes cells 1 to 23, and the
  // cursor starts on the pen of the first listed set, in cell 16.
  EXPECT_EQ(editors::lit(), "1:1-23 14:16-16");
  EXPECT_EQ(ws.nds, 10);
}

TEST(Table, ArrowsStayOnTheCodesOfTheListedLines) {
  struct Case {
    const char* keys;
    const char* cursor;  // the highlighted cell
  };
  // The four codes of a row stand 11 cells apart, at 16, 27, 38 and 49. The cursor stops at the
  // edges instead of wrapping: five Rights end at 49, and four Downs end on row 16, the last
  // listed set.
  const Case cases[] = {
      {"", "14:16-16"},
      {"<Left>", "14:16-16"},
      {"<Up>", "14:16-16"},
      {"<Right>", "14:27-27"},
      {"<Right><Right><Right><Right><Right>", "14:49-49"},
      {"<Down><Down>", "16:16-16"},
      {"<Down><Down><Down><Down>", "16:16-16"},
      {"<Down><Right><Right>", "15:38-38"},
      {"<Down><Down><Up><Right><Right><Right>", "15:49-49"},
  };
  for (const Case& c : cases) {
    three(c.keys);
    const Workspace before = ws;
    EXPECT_FALSE(editors::finishes(plotterparam)) << c.keys;
    EXPECT_EQ(editors::lit(), std::string("1:1-23 ") + c.cursor) << c.keys;
    EXPECT_TRUE(support::identical(ws, before)) << c.keys;
  }
}

TEST(Table, KeysBecomeCodes) {
  struct Case {
    const char* keys;
    int n;       // data set changed
    int column;  // 1 pen, 2 line type, 3 mode, 0 character
    int code;
  };
  // In the number columns the stored code is the key's character less 48, whatever the key: 'a'
  // gives 97 - 48 = 49, a space 32 - 48 = -16, Enter 13 - 48 = -35, and function keys count as
  // character 0, giving -48. The character column stores the key itself.
  const Case cases[] = {
      {"<Right>3", 0, 2, 3},
      {"<Down>5", 3, 1, 5},
      {"<Down><Down><Right><Right><Right>2", 7, 3, 2},
      {"<Right><Right>x", 0, 0, 'x'},
      {"<Right><Right>+", 0, 0, '+'},
      {"<Right><Right><Tab>", 0, 0, '\t'},
      {"a", 0, 1, 49},
      {"<Space>", 0, 1, -16},
      {"<F1>", 0, 1, -48},
      {"<PgDn>", 0, 1, -48},
      {"<Enter>", 0, 1, -35},
      {"0", 0, 1, 0},
      {"9", 0, 1, 9},
      {"<Right>12", 0, 2, 2},  // the last key counts
  };
  for (const Case& c : cases) {
    three(std::string(c.keys) + "<Esc>");
    // The copy is taken before the editor runs and changed in one code alone, so the comparison
    // also catches a key that writes to another column or data set.
    Workspace expected = ws;
    if (c.column == 0) {
      expected.ps[c.n] = static_cast<char>(c.code);
    } else {
      expected.pf[c.n][c.column] = static_cast<int16_t>(c.code);
    }
    plotterparam();
    EXPECT_TRUE(support::identical(ws, expected)) << c.keys;
  }
}

TEST(Table, TheCharacterColumnRefusesWhatADataFileCannotCarry) {
  // Commas and semicolons separate the codes in a data file. The last two keys are an accented
  // letter of two UTF-8 bytes and a lone byte that is not valid UTF-8.
  for (const char* key : {"<Space>", ",", ";", "<BS>", "<Enter>", "<LF>", "<F1>", "<Del>", "\xc3\xa9", "\xfc"}) {
    three(std::string("<Right><Right>") + key + "<Esc>");
    const Workspace before = ws;
    plotterparam();
    EXPECT_TRUE(support::identical(ws, before)) << key;
    // Index 37 is cell 38, the character column; the old symbol must still be displayed, not just
    // still be stored.
    EXPECT_EQ(harness::row(14).substr(37, 1), "s") << key;
  }
}

TEST(Table, ANewValueIsWrittenOverTheOldOne) {
  three("<F1>");
  EXPECT_FALSE(editors::finishes(plotterparam));
  // Only the pen's own cells are rewritten: -48 takes cells 16 to 18 and the line type stays in
  // cell 27.
  EXPECT_EQ(harness::row(14), "    0          -48        1          s          4    set 0");
  EXPECT_EQ(editors::lit(), "1:1-23 14:16-18");
  three("<F1>3");
  EXPECT_FALSE(editors::finishes(plotterparam));
  // The 3 replaces just the minus sign of -48, so the row reads 348 until it is drawn again, while
  // the stored pen is 3.
  EXPECT_EQ(harness::row(14), "    0          348        1          s          4    set 0");
  EXPECT_EQ(editors::lit(), "1:1-23 14:16-18");  // the old end keeps its video too
  EXPECT_EQ(ws.pf[0][1], 3);
}

TEST(Table, LongLabelsAreCutAtTheRowsEnd) {
  three("");
  // 49 letters and the terminator make the longest label of narrow characters that a workspace
  // text holds.
  std::memset(ws.plbl[3], 'a', 49);
  ws.plbl[3][49] = '\0';
  ws.pf[3][1] = -48;
  EXPECT_FALSE(editors::finishes(plotterparam));
  // A row drawn from the start shifts right behind a wide pen: with -48 the label begins in cell
  // 56, not 54, and 24 letters reach cell 79, where it is cut.
  EXPECT_EQ(harness::row(15), "    3          -48          1          p          4    " + std::string(24, 'a'));
  EXPECT_EQ(harness::row(16).substr(0, 5), "    7");
  // The cut is made on the screen only; the stored label keeps all its letters.
  EXPECT_STREQ(ws.plbl[3], std::string(49, 'a').c_str());
  // Characters are counted, not bytes, and never cut in two.
  three("");
  // From cell 54 to 79 there is room for 26 characters, so 25 letters and the first accented one
  // fit, though they take 27 bytes.
  std::strcpy(ws.plbl[7], (std::string(25, 'a') + "\u00e9\u00e9").c_str());
  EXPECT_FALSE(editors::finishes(plotterparam));
  EXPECT_EQ(harness::row(16),
            "    7          1          1          e          4    " + std::string(25, 'a') + "\u00e9");
}

TEST(Table, WideCharactersTakeTwoCellsOfTheRow) {
  three("");
  std::strcpy(ws.plbl[0], "温度 数据");
  // 16 wide characters need 32 cells; the 26 free ones hold 13 of them.
  std::strcpy(ws.plbl[3], "数据数据数据数据数据数据数据数据");
  std::strcpy(ws.plbl[7], ws.plbl[3]);
  ws.pf[7][1] = 10;  // one cell less: 25 cells hold 12 wide characters, not 12 and a half
  EXPECT_FALSE(editors::finishes(plotterparam));
  EXPECT_EQ(harness::row(14), "    0          1          1          s          4    温度 数据");
  EXPECT_EQ(harness::row(15),
            "    3          1          1          p          4    "
            "数据数据数据数据数据数据数");
  EXPECT_EQ(harness::row(16),
            "    7          10          1          e          4    "
            "数据数据数据数据数据数据");
  // An empty row below the table shows that no label ran on past the end of its row.
  EXPECT_EQ(harness::row(17), "");
  EXPECT_EQ(harness::row(18), " position cursor with arrows,  Hit <ESC> when finished");
}

TEST(Table, WithoutPointsOnlyEscLeaves) {
  editors::begin("x<Up><Right>3<Enter><Esc>");
  const Workspace before = ws;
  plotterparam();
  // No keys left means that the editor read on through Enter and the others as far as Esc; leaving
  // earlier would strand some in the script.
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_TRUE(support::identical(ws, before));
  EXPECT_EQ(harness::row(14), "    no data set has points");
  EXPECT_EQ(harness::row(16), " position cursor with arrows,  Hit <ESC> when finished");
  // Only the file name is highlighted, since there is no code for the cursor to stand on.
  EXPECT_EQ(editors::lit(), "1:1-23");
}

}  // namespace
