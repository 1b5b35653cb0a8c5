// The data-set editor: pages, the cursor and its limits, editing keys, typed values.
#include "src/edit/xychange.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editors.h"
#include "platform/console/console.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

constexpr int CELL[4] = {10, 23, 49, 62};  // first column of the value cells

// Data set 2 with count points and the label "set 2"; the keys follow the data-set prompt.
void open(int count, const std::string& keys) {
  editors::begin("2" + keys);
  editors::fill(2, count);
  std::strcpy(ws.plbl[2], "set 2");
}

// The page shown and the highlighted cell, as "page hpos,vpos".
std::string at() {
  const std::string status = harness::row(1);
  std::string out = status.substr(status.rfind(' ') + 1);
  for (int line = 3; line <= 23; ++line) {
    for (int h = 0; h < 4; ++h) {
      if (console::screen().cells[line - 1][CELL[h] - 1].reverse) {
        return out + " " + std::to_string(h) + "," + std::to_string(line - 3);
      }
    }
  }
  return out + " none";
}

// The points of data set 2 as "x/y" joined by blanks.
std::string points() {
  std::string out;
  for (int k = 1; k <= ws.nxy(2); ++k) {
    char one[40];
    std::snprintf(one, sizeof one, "%s%g/%g", k > 1 ? " " : "", static_cast<double>(ws.x(k, 2)),
                  static_cast<double>(ws.y(k, 2)));
    out += one;
  }
  return out;
}

std::string downs(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "<Down>";
  return out;
}

TEST(PointEditor, SnapshotOfALastPage) {
  open(45, "<PgDn>");
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::screen(),
            "File is : no file given     Data Set :  2,   set 2    Page : 2\n"
            "  #         x            y               #         x            y\n"
            " ---     --------     --------          ---     --------     --------\n"
            "  41           41         1041\n"
            "  42           42         1042\n"
            "  43           43         1043\n"
            "  44           44         1044\n"
            "  45           45         1045\n" +
                std::string(16, '\n') +
                " Use arrow keys, INS, DEL, PGUP, PGDN, END, HOME: go to #.  ESC when finished");
  EXPECT_EQ(editors::lit(), "1:1-23 1:29-50 1:55-62 4:10-17 25:1-78");
}

TEST(PointEditor, AFullPageHasBothPairs) {
  open(45, "");
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::row(4), "   1            1         1001           21           21         1021");
  EXPECT_EQ(harness::row(23), "  20           20         1020           40           40         1040");
  EXPECT_EQ(harness::row(24), "");
  EXPECT_EQ(at(), "1 0,1");
}

TEST(PointEditor, CursorAndPages) {
  struct Case {
    int count;
    std::string keys;
    const char* at;
    int nxy;
  };
  const Case cases[] = {
      {45, "<PgDn>", "2 0,1", 45},
      {45, "<PgDn><Right><Right><Right>", "2 1,1", 45},
      {45, "<PgDn>" + downs(9), "2 0,5", 45},
      {45, downs(14) + "<PgDn>", "2 0,5", 45},
      {45, "<PgDn><PgDn>", "2 0,1", 45},
      {45, "<PgDn><PgUp><PgUp>", "1 0,1", 45},
      {45, "<Right><Right><Right>" + downs(25), "1 3,20", 45},
      {45, "<Right><Right><Right><Right><Right>", "1 3,1", 45},
      {45, "<Up><Left>", "1 0,1", 45},
      // Home asks for a point number and goes to its x cell; beyond the
      // points, to the last one
      {45, "<Down><Home>43<Enter>", "2 0,3", 45},
      {45, "<Home>21<Enter>", "1 2,1", 45},
      {45, "<Home>999<Enter>", "2 0,5", 45},
      {45, "<PgDn><Home>0<Enter>", "1 0,1", 45},
      {45, "<Home><Esc><Down>", "1 0,2", 45},
      // numbers beyond any int: the last point, or the first
      {45, "<Home>1e39<Enter>", "2 0,5", 45},
      {45, "<Home>-1e39<Enter>", "1 0,1", 45},
      {45, "<Home>nan<Enter>", "1 0,1", 45},
      {45, "<Down><F1><F10>", "1 0,2", 45},
      {30, "<PgDn>" + downs(12) + "<Right><Right>", "1 2,10", 30},
      {100, "<PgDn><PgDn>", "3 0,1", 100},
      {100, "<PgDn><PgDn><Right><Right><Right>" + downs(25), "3 1,20", 100},
      {100, "<Ins>", "1 0,1", 101},
      {100, "<End>", "1 0,2", 101},
      {MAXPTS, "<Ins>", "1 0,1", MAXPTS},
      {MAXPTS, "<End>", "1 0,1", MAXPTS},
      {MAXPTS, "<Home>100000<Enter>", "2500 2,20", MAXPTS},
      {MAXPTS, "<Home>100000<Enter><Del>", "2500 2,19", MAXPTS - 1},
      // a full last page is the last: no empty page after it, on which Del
      // would delete the point before it
      {40, "<PgDn>", "1 0,1", 40},
      {40, "<PgDn><End>", "1 0,2", 41},
      {80, "<PgDn><PgDn><Del>", "2 0,1", 79},
      {80, "<PgDn><PgDn>7<Enter>", "2 1,1", 80},
      {0, "", "1 0,0", 0},
      {0, "<End>", "1 0,1", 1},
      {0, "<Ins>", "1 0,1", 1},
      {0, "<Del>", "1 0,0", 0},
      // deleting the only point of a page, then one more
      {41, "<PgDn><Del>", "1 0,1", 40},
      {41, "<PgDn><Del><Del>", "1 0,1", 39},
      {45, downs(19) + "<End>", "1 0,20", 46},
      // Enter: x to y, y to the next row's x, row 20 on to the other pair
      {40, "<Enter>", "1 1,1", 40},
      {40, "<Enter><Enter>", "1 0,2", 40},
      {40, downs(19) + "<Right><Enter>", "1 2,1", 40},
      {40, downs(19) + "<Right><Right><Right><Enter>", "1 0,1", 40},
      {20, downs(19) + "<Right><Enter>", "1 1,1", 20},
      {45, "<PgDn>" + downs(4) + "<Right><Enter>", "2 0,5", 45},
      {45, "1.5<Enter>", "1 1,1", 45},
      {45, "<Right>2<Enter>", "1 0,2", 45},
  };
  for (const Case& c : cases) {
    open(c.count, c.keys);
    EXPECT_FALSE(editors::finishes(xychange)) << c.count << " " << c.keys;
    EXPECT_EQ(at(), c.at) << c.count << " " << c.keys;
    EXPECT_EQ(ws.nxy(2), c.nxy) << c.count << " " << c.keys;
  }
}

TEST(PointEditor, EditsAndTypedValues) {
  struct Case {
    std::string keys;
    const char* points;
  };
  const Case cases[] = {
      {"<Down><Down><Del>", "1/1001 2/1002 4/1004 5/1005"},
      {"<Down><Down><Ins>", "1/1001 2/1002 0/0 3/1003 4/1004 5/1005"},
      {"<Down><Down><End>", "1/1001 2/1002 3/1003 0/0 4/1004 5/1005"},
      {downs(4) + "<Del>", "1/1001 2/1002 3/1003 4/1004"},
      {downs(4) + "<End>", "1/1001 2/1002 3/1003 4/1004 5/1005 0/0"},
      {"<Del><Del><Del><Del><Del><Del>", ""},
      {"1.5<Enter>", "1.5/1001 2/1002 3/1003 4/1004 5/1005"},
      {"<Right>-2e3<Enter>", "1/-2000 2/1002 3/1003 4/1004 5/1005"},
      {"1.5<Enter>7<Enter>8<Enter>", "1.5/7 8/1002 3/1003 4/1004 5/1005"},
      {"1.5,7;8<Enter>", "1.5/7 8/1002 3/1003 4/1004 5/1005"},
      {"<C-c>", "1/1001 2/1002 3/1003 4/1004 5/1005"},  // control keys begin no entry
      {"abc<Enter>", "0/1001 2/1002 3/1003 4/1004 5/1005"},
      {"<Space><Space>8<Enter>", "8/1001 2/1002 3/1003 4/1004 5/1005"},
      {"1<Esc>2<Enter>", "2/1001 2/1002 3/1003 4/1004 5/1005"},  // Esc cancels the entry
      {"1<C-c>", "1/1001 2/1002 3/1003 4/1004 5/1005"},
      {"<BS>9<BS>6<Enter>", "6/1001 2/1002 3/1003 4/1004 5/1005"},
      // function keys start no entry
      {"<F1>5<Enter>", "5/1001 2/1002 3/1003 4/1004 5/1005"},
  };
  for (const Case& c : cases) {
    open(5, c.keys + "<Esc>");
    EXPECT_TRUE(editors::finishes(xychange)) << c.keys;
    EXPECT_EQ(points(), c.points) << c.keys;
  }
}

TEST(PointEditor, ACellShowsWhatIsStoredOnceItsEntryEnds) {
  // Enter, Tab, an arrow or a function key ends an entry; the cell is drawn
  // from the stored value and the key that ended it is not part of it.
  struct Case {
    std::string keys;
    const char* points;
    const char* row4;
    const char* at;
  };
  const Case cases[] = {
      {"1.50<Enter>", "1.5/1001", "   1          1.5         1001", "1 1,1"},
      {"<Right>12<Left>3<Enter>", "3/12", "   1            3           12", "1 1,1"},
      {"12<Tab>", "12/1001", "   1           12         1001", "1 1,1"},
      {"12<Down>", "12/1001", "   1           12         1001", "1 0,2"},
      {"12<F1>", "12/1001", "   1           12         1001", "1 0,1"},
      {"12<Esc>", "1/1001", "   1            1         1001", "1 0,1"},
  };
  for (const Case& c : cases) {
    open(5, c.keys);
    EXPECT_FALSE(editors::finishes(xychange)) << c.keys;
    EXPECT_EQ(points().substr(0, points().find(' ')), c.points) << c.keys;
    EXPECT_EQ(harness::row(4), c.row4) << c.keys;
    EXPECT_EQ(at(), c.at) << c.keys;
  }
}

TEST(PointEditor, AValueBeyondTheDoubleRangeIsRefused) {
  for (const char* typed : {"1e309", "-1e309", "inf", "-INF", "nan", "1e400"}) {
    open(5, std::string(typed) + "<Enter>");
    EXPECT_FALSE(editors::finishes(xychange)) << typed;
    EXPECT_EQ(ws.x(1, 2), 1.0f) << typed;
    EXPECT_EQ(harness::row(4), "   1            1         1001") << typed;
    EXPECT_EQ(harness::row(24), "not taken: beyond +-1.8e308 or not finite") << typed;
    EXPECT_EQ(at(), "1 1,1") << typed;
  }
  open(5, "1e39<Enter>-1.7e308<Enter>1<Enter>");
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(points().substr(0, points().find(' ', 20)), "1e+39/-1.7e+308 1/1002");
  EXPECT_EQ(harness::row(24), "");  // the next entry takes the note away
}

TEST(PointEditor, APasteBeginsAnEntry) {
  struct Case {
    std::string keys;
    const char* points;
  };
  const Case cases[] = {
      {"<Paste>2.5</Paste><Enter>", "2.5/1001 2/1002"},
      {"<Paste>2.5<Enter>7<Enter></Paste>", "2.5/1001 2/1002"},              // a line break ends it, the rest goes
      {"<Paste>123456789012345</Paste><Enter>", "1.23457e+11/1001 2/1002"},  // up to the field's length
      {"<Right><Paste>-4</Paste><Enter>", "1/-4 2/1002"},
  };
  for (const Case& c : cases) {
    open(2, c.keys);
    EXPECT_FALSE(editors::finishes(xychange)) << c.keys;
    EXPECT_EQ(points(), c.points) << c.keys;
  }
  // An empty data set has no cell to paste into; Ins makes point 1.
  open(0, "<Paste>6</Paste><Enter><Ins>");
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(points(), "0/0");
}

TEST(PointEditor, AnEntryKeepsAtMostTwelveCharacters) {
  open(5, "1234567890123<Enter><Esc>");
  editors::finishes(xychange);
  EXPECT_EQ(ws.x(1, 2), 123456789012.0);
}

TEST(PointEditor, AnEmptyDataSetTakesNoValueUntilInsMakesAPoint) {
  open(0, "7<Ins>8<Enter><Esc>");
  xychange();
  EXPECT_EQ(points(), "8/0");
}

TEST(PointEditor, TheDataSetPrompt) {
  for (const char* key : {"3", "x", "<Enter>"}) {
    editors::begin(key);
    editors::fill(3, 2);
    EXPECT_FALSE(editors::finishes(xychange)) << key;
    const int n = key[0] == '3' ? 3 : 0;
    EXPECT_EQ(ws.nds, n) << key;
    EXPECT_EQ(harness::row(1),
              "File is : no file given     Data Set :  " + std::to_string(n) + ",   empty    Page : 1");
  }
  editors::begin("");
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::row(3), " Data set to change :");
}

TEST(PointEditor, LongLabelsAndWideValuesKeepTheLayout) {
  open(21, "");
  std::memset(ws.plbl[2], 'a', 49);
  ws.plbl[2][49] = '\0';
  for (int k : {1, 21}) support::xat(ws, k, 2) = support::yat(ws, k, 2) = -1.23457e-07;
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::row(1), "File is : no file given     Data Set :  2,   " + std::string(22, 'a') + "    Page : 1");
  EXPECT_EQ(harness::row(2), "  #         x            y               #         x            y");
  // each value from its cell's first column, the point numbers in their places
  EXPECT_EQ(harness::row(4), "   1     -1.23457e-07 -1.23457e-07       21     -1.23457e-07 -1.23457e-07");
  EXPECT_EQ(harness::row(5), "   2            2         1002");
}

// A cell shows the fewest digits that give the value back, up to its 12,
// without an exponent where those fit.
TEST(PointEditor, ACellShowsEveryDigitItHolds) {
  open(4, "");
  support::xat(ws, 1, 2) = 1700000060;
  support::yat(ws, 1, 2) = 1700000060.5;
  support::xat(ws, 2, 2) = 3.141592653589793;
  support::yat(ws, 2, 2) = 1e-300;
  support::xat(ws, 3, 2) = 0.1;
  support::xat(ws, 4, 2) = 1700000000;
  support::yat(ws, 4, 2) = 2e-7;
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::row(4), "   1     1700000060   1700000060.5");
  EXPECT_EQ(harness::row(5), "   2     3.1415926536   1e-300");
  EXPECT_EQ(harness::row(6), "   3          0.1         1003");
  EXPECT_EQ(harness::row(7), "   4     1700000000      2e-07");
}

TEST(PointEditor, WideCharactersKeepTheHeadersColumns) {
  // 22 cells are left for the label: 11 wide characters, or "a" and 10, never half of one.
  const struct {
    const char* label;
    const char* shown;
    const char* lit;  // the reverse-video runs of row 1, in cells
  } cases[] = {
      {"数据数据数据数据数据数据数据数据", "数据数据数据数据数据数    Page : 1", "1:1-23 1:29-67 1:72-79"},
      {"a数据数据数据数据数据数据", "a数据数据数据数据数据    Page : 1", "1:1-23 1:29-66 1:71-78"},
      {"温度", "温度    Page : 1", "1:1-23 1:29-49 1:54-61"},
  };
  for (const auto& c : cases) {
    open(21, "");
    std::strcpy(ws.plbl[2], c.label);
    EXPECT_FALSE(editors::finishes(xychange));
    EXPECT_EQ(harness::row(1), std::string("File is : no file given     Data Set :  2,   ") + c.shown);
    EXPECT_EQ(harness::row(2), "  #         x            y               #         x            y");
    EXPECT_EQ(harness::row(4), "   1            1         1001           21           21         1021");
    EXPECT_EQ(editors::lit(), std::string(c.lit) + " 4:10-17 25:1-78");
  }
}

}  // namespace

namespace {

// On a time axis the cells show dates and times, as much as a cell holds,
// and a typed date is taken; the other axis, and a time beyond the
// calendar, keep numbers.
TEST(PointEditor, ATimeAxisShowsAndTakesDates) {
  open(2, "2024-03-01<Enter>");
  const std::pair<double, double> pairs[] = {{1704067200, 1.5}, {1704110400, 2}, {1e39, 3}};
  support::setpoints(ws, 2, pairs);
  ws.xtime = true;
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::row(4), "   1     2024-03-01        1.5");
  EXPECT_EQ(harness::row(5), "   2     01-01 12:00         2");
  EXPECT_EQ(harness::row(6), "   3        1e+39            3");  // no date: a number
  EXPECT_EQ(ws.x(1, 2), 1709251200);
}

}  // namespace

namespace {

// On a time axis a value is a date, or a text that is a number and nothing
// else: a date cut short, or of no such day, is refused with a word instead
// of becoming the seconds of the number it begins with. An entry takes a
// date with its time and zone, wider than the cell; the row is drawn again
// after it. The axis of numbers keeps reading the number a text begins with.
TEST(PointEditor, ATimeAxisTakesADateOrANumberAndNothingElse) {
  struct Case {
    std::string keys;
    double x, y;
    const char* row24;
  };
  const char* refused = "not taken: not a date (2024-03-01 12:30) or a number";
  const Case cases[] = {
      {"2024-03-01 12:30<Enter>", 1709296200, 1001, ""},
      {"2024-03-01T12:30:05.250+02:00<Enter>", 1709289005.25, 1001, ""},
      {"1709251200<Enter>", 1709251200, 1001, ""},
      {" 5 <Enter>", 5, 1001, ""},
      {"2024-02-30<Enter>", 1, 1001, refused},
      {"03-01 12:30<Enter>", 1, 1001, refused},
      {"abc<Enter>", 1, 1001, refused},
      {"1e400<Enter>", 1, 1001, "not taken: beyond +-1.8e308 or not finite"},
      {"<Right>2024-02-30<Enter>", 1, 2024, ""},
  };
  for (const Case& c : cases) {
    open(2, c.keys);
    ws.xtime = true;
    EXPECT_FALSE(editors::finishes(xychange)) << c.keys;
    EXPECT_EQ(ws.x(1, 2), c.x) << c.keys;
    EXPECT_EQ(ws.y(1, 2), c.y) << c.keys;
    EXPECT_EQ(harness::row(24), c.row24) << c.keys;
  }
  open(2, "2024-03-01T12:30:05.250+02:00<Enter>");
  ws.xtime = true;
  EXPECT_FALSE(editors::finishes(xychange));
  EXPECT_EQ(harness::row(4), "   1     10:30:05.25      1001");
}

}  // namespace
