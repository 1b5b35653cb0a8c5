// The plot-parameters submenu, the form of axes, title and legend, and the
// list of data-set labels, driven by key scripts.
#include "src/edit/labandleg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editors.h"
#include "platform/console/console.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using editors::begin;
using editors::finishes;

TEST(Submenu, KeysOpenTheirEditorsOrLeave) {
  struct Case {
    const char* keys;
    int row;           // the screen row that shows where the keys led
    const char* text;  // "" when the submenu was left
  };
  const Case cases[] = {
      {"m", 22, " HIT <ESC> WHEN DONE"},
      {"M", 5, "  x-axis minimum         0"},
      {"1", 22, " HIT <ESC> WHEN DONE"},
      {"<Space>", 5, "  x-axis minimum         0"},
      {"c", 3, "data set     legend"},
      {"C", 3, "data set     legend"},
      {"<Down><Space>", 3, "data set     legend"},
      {"2", 3, "data set     legend"},
      {"s", 2, "LINE TYPE: 1 = solid line        4 = short dash  7 = long dash-short dash"},
      {"S", 13, " --------     -----    -----------  ----------- ------------------------------"},
      {"3", 14, "    no data set has points"},
      {"l", 3, " Data set to change :"},
      {"o", 3, " Type exit to return to XYDRAW"},
      // an editor left with ESC gives the submenu again
      {"m<Esc>", 6, "                   ║          CHANGES TO PLOT PARAMETERS     ║"},
      {"c<Esc>", 8, "                   ║  1.  (M)odify axes or title info  |     ║"},
      {"s<Esc>", 9, "                   ║  2.  (C)hange a data set label    |     ║"},
      {"l0<Esc>", 10, "                   ║  3.  (S)ymbols, lines, and pens   |     ║"},
  };
  for (const Case& c : cases) {
    begin(c.keys);
    EXPECT_FALSE(finishes(labandleg)) << c.keys;
    EXPECT_EQ(harness::row(c.row), c.text) << c.keys;
  }
  for (const char* leave : {"e", "E", "<Esc>", "4", "5", "9", "vxe", "dxe", "m<Esc><Esc>", "q<Esc>"}) {
    begin(leave);
    EXPECT_TRUE(finishes(labandleg)) << leave;
    EXPECT_EQ(harness::keys_left(), 0u) << leave;
  }
  begin("vxdx<Esc>");
  labandleg();
  EXPECT_EQ(harness::previews(), 1);
  EXPECT_EQ(harness::commands().size(), 1u);  // the directory listing
}

TEST(Submenu, Snapshot) {
  begin("");
  EXPECT_FALSE(finishes(labandleg));
  EXPECT_EQ(harness::screen(),
            "File is : no file given\n"
            "\n"
            "\n"
            "\n"
            "                   ╔═════════════════════════════════════════╗\n"
            "                   ║          CHANGES TO PLOT PARAMETERS     ║\n"
            "                   ╠═════════════════════════════════════════╣\n"
            "                   ║  1.  (M)odify axes or title info  |     ║\n"
            "                   ║  2.  (C)hange a data set label    |     ║\n"
            "                   ║  3.  (S)ymbols, lines, and pens   |     ║\n"
            "                   ╚═════════════════════════════════════════╝\n"
            "                   position with arrows, select with space bar\n" +
                std::string(12, '\n') + " (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <=");
  EXPECT_EQ(editors::lit(), "1:1-23 6:31-56 8:23-56 25:1-65");
}

TEST(Form, SnapshotOfTheDefaults) {
  begin("");
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(harness::screen(),
            "File is : no file given\n"
            "\n"
            "\n"
            "\n"
            "  x-axis minimum         0\n"
            "  x-axis maximum         100\n"
            "  x-axis interval        20\n"
            "  x-axis label           xlabel\n"
            "  y-axis minimum         0\n"
            "  y-axis maximum         100\n"
            "  y-axis interval        20\n"
            "  y-axis label           ylabel\n"
            "  plot title (30 char)   empty title\n"
            "  x-coordinate of legend 85\n"
            "  y-coordinate of legend 95\n"
            "  x-axis scale           linear\n"
            "  y-axis scale           linear\n"
            "  x-axis values          numbers\n"
            "  y-axis values          numbers\n"
            "\n"
            "\n"
            " HIT <ESC> WHEN DONE\n"
            "\n\n");
  EXPECT_EQ(editors::lit(),
            "1:1-23 5:26-26 6:26-28 7:26-27 8:26-31 9:26-26 10:26-28 11:26-27 12:26-31 13:26-36 14:26-27 15:26-27 "
            "16:26-31 17:26-31 18:26-32 19:26-32");
  EXPECT_EQ(console::screen().cursor_col, 26);
  EXPECT_EQ(console::screen().cursor_row, 5);
}

// Field k of the form shows its value on screen row 4 + k from column 26.
std::string shown(int field) {
  const std::string row = harness::row(4 + field);
  return row.size() > 25 ? row.substr(25) : "";
}

const std::string ELEVEN_DOWNS = [] {
  std::string keys;
  for (int k = 0; k < 11; ++k) keys += "<Down>";
  return keys;
}();

TEST(Form, EntriesAreStoredAsTheFieldsKindSays) {
  struct Shown {
    int field;
    const char* value;
  };
  struct Case {
    std::string keys;
    std::vector<Shown> after;
  };
  const std::vector<Case> cases = {
      {"10<Enter>", {{1, "10"}, {2, "100"}}},
      {"<Down><Down>5<Enter>", {{3, "5"}}},
      {"-3.7<Enter>", {{1, "-3.7"}}},
      {"1e3<Enter>", {{1, "1000"}}},
      {"32768<Enter>", {{1, "32768"}}},
      {"<Down>65537<Enter>", {{2, "65537"}}},
      {"<Down>70000<Enter>", {{2, "70000"}}},
      {"1700000060.5<Enter>", {{1, "1700000060.5"}}},
      {"<Down><Down>3.141592653589793<Enter>", {{3, "3.141592653589793"}}},
      {"<Down><Down>1e-5<Enter>", {{3, "1e-05"}}},
      {"<Down><Down>abc<Enter>", {{3, "0"}}},
      {"<Down><Down><Down>  a b <Enter>", {{4, "a b"}}},
      {"<Down><Down><Down>ab<BS>c<Enter>", {{4, "ac"}}},
      // Ctrl-C as the first key empties a text field and makes a number 0;
      // later in an entry, Ctrl-C or Esc cancels it and the field keeps its
      // value; the cursor moves on as after an entry
      {"<Down><Down><Down><C-c>", {{4, ""}, {5, "0"}}},
      {"<Down><C-c>", {{2, "0"}}},
      {"<Down><Down><C-c>", {{3, "0"}}},
      {"<Down>5<C-c>6<Enter>", {{2, "100"}, {3, "6"}}},
      {"<Down>5<Esc>6<Enter>", {{2, "100"}, {3, "6"}}},
      // a typed value beyond the double range or not finite is refused
      {"<Down><Down>1e309<Enter>", {{3, "20"}}},
      {"<Down><Down>-1e309<Enter>", {{3, "20"}}},
      {"<Down><Down>inf<Enter>", {{3, "20"}}},
      {"<Down><Down>NaN<Enter>", {{3, "20"}}},
      {"<Down><Down>1e39<Enter>", {{3, "1e+39"}}},
      {"<Down><Down>1.7e308<Enter>", {{3, "1.7e+308"}}},
      // the entry ends at the comma; what follows is the next field's entry
      {"<Down><Down><Down><Down><Down><Down><Down><Down>My Plot, 12<Enter>", {{9, "My Plot"}, {10, "12"}}},
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down>7;8<Enter>", {{10, "7"}, {11, "8"}}},
      // a left or right arrow or a function key first begins no entry
      {"<Down><Right>5<Enter>", {{2, "100"}, {3, "5"}}},
      {"<Down><Down><Down><F1>abc<Enter>", {{4, "xlabel"}, {5, "0"}}},
      // an arrow or a function key inside an entry ends it
      {"<Down><Down><Down>ab<F1>", {{4, "ab"}}},
      // a scale is log for an entry that begins with "log", else linear
      {ELEVEN_DOWNS + "log<Enter>", {{12, "log"}, {13, "linear"}}},
      {ELEVEN_DOWNS + "  LOGarithmic<Enter>Log<Enter>", {{12, "log"}, {13, "log"}}},
      {ELEVEN_DOWNS + "log<Enter><Up>lo<Enter>", {{12, "linear"}}},
      {ELEVEN_DOWNS + "<Down>xlog<Enter>", {{13, "linear"}}},
      {ELEVEN_DOWNS + "log<Enter><Up>12<Enter>", {{12, "linear"}}},
      {ELEVEN_DOWNS + "log<Enter><Up><C-c>", {{12, "linear"}}},  // Ctrl-C empties it: linear
      // arrows stop at the first and the last field
      {"<Up>7<Enter>", {{1, "7"}}},
      {ELEVEN_DOWNS + "<Down><Down><Down>log<Enter>", {{15, "numbers"}, {12, "linear"}}},
      // an axis's values: times for an entry beginning with t, numbers else
      {ELEVEN_DOWNS + "<Down><Down><Down><Down>time<Enter>", {{15, "time"}, {14, "numbers"}}},
      {ELEVEN_DOWNS + "<Down><Down>T<Enter>x<Enter>", {{14, "time"}, {15, "numbers"}}},
      {"1<Enter>2<Enter>3<Enter>", {{1, "1"}, {2, "2"}, {3, "3"}}},
  };
  for (const Case& c : cases) {
    begin(std::string(c.keys) + "<Esc>");
    EXPECT_TRUE(finishes(modinfo)) << c.keys;
    for (const Shown& s : c.after) EXPECT_EQ(shown(s.field), s.value) << c.keys << " field " << s.field;
  }
}

TEST(Form, ValuesGoStraightIntoTheWorkspace) {
  begin(
      "32768<Enter>-1<Enter>0.1<Enter>x label<Enter><Down><Down>2.5e1<Enter><Down>T<Enter>"
      "3<Enter>4<Enter><Esc>");
  modinfo();
  EXPECT_EQ(ws.xmin, 32768);
  EXPECT_EQ(ws.xmax, -1);
  EXPECT_EQ(ws.xint, 0.1);
  EXPECT_STREQ(ws.xlabel, "x label");
  EXPECT_EQ(ws.yint, 25.0);
  EXPECT_STREQ(ws.title, "T");
  EXPECT_EQ(ws.legpos[0], 3.0);
  EXPECT_EQ(ws.legpos[1], 4.0);
  EXPECT_EQ(ws.ymin, 0);
  EXPECT_STREQ(ws.ylabel, "ylabel");
}

TEST(Form, ARefusedValueSaysWhyUntilTheNextEntry) {
  begin("<Down><Down>1e309<Enter>");
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(ws.xint, 20.0);
  EXPECT_EQ(harness::row(24), " not taken: beyond +-1.8e308 or not finite");
  begin("<Down><Down>1e309<Enter>5<Enter>");
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(ws.xlabel, std::string("5"));
  EXPECT_EQ(harness::row(24), "");
}

// The axis limits are real numbers, every digit kept, with no wrap-around;
// what is beyond the double range or not finite is refused and the field
// keeps its value.
TEST(Form, AxisLimitsAreRealNumbers) {
  struct Limit {
    int field;
    double* value;
  };
  const Limit limits[] = {{1, &ws.xmin}, {2, &ws.xmax}, {5, &ws.ymin}, {6, &ws.ymax}};
  constexpr double REFUSED = -12345;  // the field keeps 7
  struct Typed {
    const char* keys;
    double stored;
  };
  const Typed typed[] = {
      {"1e309", REFUSED},
      {"-1e309", REFUSED},
      {"1e400", REFUSED},
      {"inf", REFUSED},
      {"-inf", REFUSED},
      {"Infinity", REFUSED},
      {"nan", REFUSED},
      {"-NaN", REFUSED},
      {"1e39", 1e39},
      {"3.4e38", 3.4e38},
      {"1e3", 1000},
      {"32768", 32768},
      {"70000", 70000},
      {"-3.7", -3.7},
      {"-3.5", -3.5},
      {"65537", 65537},
      {"abc", 0},
      {"99999999999999999999", 1e20},
      {"1700000060.5", 1700000060.5},
  };
  for (const Limit& l : limits) {
    for (const Typed& t : typed) {
      std::string keys;
      for (int k = 1; k < l.field; ++k) keys += "<Down>";
      editors::begin(keys + t.keys + "<Enter>");
      *l.value = 7;
      EXPECT_FALSE(finishes(modinfo)) << t.keys;
      const std::string what = std::string(t.keys) + " in field " + std::to_string(l.field);
      EXPECT_EQ(*l.value, t.stored == REFUSED ? 7 : t.stored) << what;
      EXPECT_EQ(harness::row(24), t.stored == REFUSED ? " not taken: beyond +-1.8e308 or not finite" : "") << what;
    }
  }
}

TEST(Form, APasteBeginsAnEntryUpToTheFieldsLength) {
  const std::string long_title(60, 't');
  begin("<Down><Down><Down><Down><Down><Down><Down><Down><Paste>" + long_title +
        "</Paste><Enter>"
        "<Paste>7<Enter>8<Enter></Paste>");
  ws.title[0] = '\0';
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(ws.title, long_title.substr(0, 49));
  EXPECT_EQ(ws.legpos[0], 7.0f);  // the line break ends the entry, the rest of the paste goes
  EXPECT_EQ(ws.legpos[1], 95.0f);
}

TEST(Form, ArrowsMoveTheCursorWithoutAnEntry) {
  begin("<Down><Down>");
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(console::screen().cursor_row, 7);
  EXPECT_EQ(console::screen().cursor_col, 26);
  begin("5<Enter>");  // after an entry the cursor is on the next field
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(console::screen().cursor_row, 6);
}

// Keys that change xmin behind the form's back just before the key at index
// `at` is read, so that the screen tells whether the form was drawn again.
struct Meddling : console::KeySource {
  std::vector<int> keys;
  size_t at = 1;
  size_t next = 0;
  int next_key() override {
    if (next == at) ws.xmin = 55;
    if (next == keys.size()) throw console::KeysExhausted{};
    return keys[next++];
  }
};

TEST(Form, OnlyAnEntryDrawsTheFormAgain) {
  constexpr int DOWN = console::EXTENDED | console::SC_DOWN;
  constexpr int UP = console::EXTENDED | console::SC_UP;
  Meddling arrows;
  arrows.keys = {DOWN, DOWN, UP};
  begin("");
  console::set_keys(&arrows);
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(shown(1), "0");
  EXPECT_EQ(console::screen().cursor_row, 6);
  Meddling entry;
  entry.keys = {DOWN, '7', 13};
  begin("");
  console::set_keys(&entry);
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(shown(1), "55");
  EXPECT_EQ(shown(2), "7");
}

TEST(Form, EntriesBelowTheLastFieldChangeNothing) {
  const std::string to_field_15 = ELEVEN_DOWNS + "<Down><Down><Down>";
  begin(to_field_15 + "n<Enter>");
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(console::screen().cursor_row, 20);  // the empty line below field 15
  EXPECT_EQ(console::screen().cursor_col, 26);
  // Two entries on that line, then an up arrow back to field 15.
  begin(to_field_15 + "n<Enter>log<Enter>text<Enter><Up>t<Enter><Esc>");
  const Workspace before = ws;
  modinfo();
  EXPECT_TRUE(ws.ytime);
  ws.ytime = before.ytime;
  EXPECT_TRUE(support::identical(ws, before));
  EXPECT_EQ(shown(15), "time");
}

// On a time axis the limits show and take dates; a number is still taken,
// and the other axis keeps numbers.
TEST(Form, LimitsOfATimeAxisAreDates) {
  begin("<Down>2024-02-01 12:00<Enter><Down><Down>2024-01-01<Enter>");
  ws.xtime = true;
  ws.xmin = 1704067200;
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(shown(1), "2024-01-01");
  EXPECT_EQ(shown(2), "2024-02-01 12:00");
  EXPECT_EQ(ws.xmax, 1706788800);
  EXPECT_EQ(ws.ymin, 2024);  // an axis of numbers reads the number a date begins with
  EXPECT_EQ(shown(14), "time");
  begin("1704067260.5<Enter>");
  ws.xtime = true;
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(ws.xmin, 1704067260.5);
  EXPECT_EQ(shown(1), "2024-01-01 00:01:00.5");
}

// A limit of a time axis takes a date or a text that is a number and nothing
// else: a date of no such day, or without its year, is refused with a word
// and the field keeps its value; Ctrl-C first still makes it 0.
TEST(Form, ALimitOfATimeAxisRefusesWhatIsNoDate) {
  struct Case {
    const char* keys;
    double xmin;
    const char* row24;
  };
  const char* refused = " not taken: not a date (2024-03-01 12:30) or a number";
  const Case cases[] = {
      {"2024-02-30<Enter>", 1704067200, refused},
      {"03-01 06:00<Enter>", 1704067200, refused},
      {"2024-03-01 6<Enter>", 1704067200, refused},
      {"1709251200 <Enter>", 1709251200, ""},
      {"<C-c>", 0, ""},
  };
  for (const Case& c : cases) {
    begin(c.keys);
    ws.xtime = true;
    ws.xmin = 1704067200;
    EXPECT_FALSE(finishes(modinfo)) << c.keys;
    EXPECT_EQ(ws.xmin, c.xmin) << c.keys;
    EXPECT_EQ(harness::row(24), c.row24) << c.keys;
  }
}

TEST(Form, AnEntryKeepsAtMost49Characters) {
  const std::string typed(60, 'a');
  begin("<Down><Down><Down>" + typed + "<Enter><Esc>");
  finishes(modinfo);
  EXPECT_EQ(std::string(ws.xlabel), typed.substr(0, 49));
}

void labelled(const std::vector<int>& with_points) {
  for (int n : with_points) editors::fill(n, 3);
  for (int n = 0; n < 10; ++n) std::snprintf(ws.plbl[n], sizeof ws.plbl[n], "label %d", n);
}

TEST(Labels, APasteIntoAnEmptyLabel) {
  begin("<Paste>pasted label</Paste><Enter>");
  labelled({2, 7});
  ws.plbl[2][0] = '\0';
  EXPECT_FALSE(finishes(changlab));
  EXPECT_STREQ(ws.plbl[2], "pasted label");
  EXPECT_EQ(harness::row(5), "  2          pasted label");
}

// While an entry is typed, its field shows what is typed and nothing of the
// old value beside it, however long that was (a title of 49 cells reaches
// column 74); Backspace leaves the same.
TEST(FormAndLabels, AnEntryShowsOnlyWhatIsTyped) {
  begin(ELEVEN_DOWNS.substr(0, 8 * 6) + "ab");  // eight downs: the title
  std::memset(ws.title, 'w', 49);
  ws.title[49] = '\0';
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(harness::row(13), "  plot title (30 char)   ab");
  begin("<Down><Down><Down>abc<BS>");
  std::memset(ws.xlabel, 'w', 49);
  ws.xlabel[49] = '\0';
  EXPECT_FALSE(finishes(modinfo));
  EXPECT_EQ(harness::row(8), "  x-axis label           ab");
  begin("X");
  labelled({2, 7});
  EXPECT_FALSE(finishes(changlab));
  EXPECT_EQ(harness::row(5), "  2          X");
}

TEST(Labels, SnapshotWithDataSets2And7) {
  begin("");
  labelled({2, 7});
  EXPECT_FALSE(finishes(changlab));
  EXPECT_EQ(harness::screen(),
            "File is : no file given\n"
            "\n"
            "data set     legend\n"
            "--------     ------\n"
            "  2          label 2\n"
            "  7          label 7\n"
            "\n"
            " HIT <ESC> WHEN DONE\n" +
                std::string(16, '\n'));
  EXPECT_EQ(editors::lit(), "1:1-23");
  EXPECT_EQ(console::screen().cursor_col, 14);
  EXPECT_EQ(console::screen().cursor_row, 5);
  EXPECT_EQ(ws.nds, 10);
}

TEST(Labels, EntriesChangeTheListedDataSets) {
  struct Case {
    const char* keys;
    const char* label2;
    const char* label7;
  };
  const Case cases[] = {
      {"new<Enter>", "new", "label 7"},
      {"new<Enter>seven<Enter>", "new", "seven"},
      {"<Down>seven<Enter>", "label 2", "seven"},
      {"<Down><Down><Down>seven<Enter>", "label 2", "seven"},
      {"<Up><C-c>", "", "label 7"},  // Ctrl-C first empties the label
      {"<Down><C-c>", "label 2", ""},
      {"<Up>ne<C-c>", "label 2", "label 7"},  // later it cancels
      {"<Up>ne<Esc>", "label 2", "label 7"},
      // past the last listed data set an entry changes nothing, an arrow comes back
      {"a<Enter>b<Enter>c<Enter>d<Enter>", "a", "b"},
      {"a<Enter>b<Enter>c<Enter><Up>d<Enter>", "a", "d"},
      {"a<Enter>b<Enter>c<Enter><Down>d<Enter>", "a", "d"},
  };
  for (const Case& c : cases) {
    begin(std::string(c.keys) + "<Esc>");
    labelled({2, 7});
    changlab();
    EXPECT_STREQ(ws.plbl[2], c.label2) << c.keys;
    EXPECT_STREQ(ws.plbl[7], c.label7) << c.keys;
    for (int n : {0, 1, 3, 4, 5, 6, 8, 9}) EXPECT_EQ(ws.plbl[n], "label " + std::to_string(n)) << c.keys;
  }
  begin("new<Enter>");
  labelled({2, 7});
  EXPECT_FALSE(finishes(changlab));
  EXPECT_EQ(harness::row(5), "  2          new");
  EXPECT_EQ(console::screen().cursor_row, 6);  // on data set 7
}

TEST(Labels, WithoutPointsNothingCanBeChanged) {
  begin("abc<Enter><Down><Up>x<Enter><Esc>");
  const Workspace before = ws;
  changlab();
  EXPECT_TRUE(support::identical(ws, before));
  EXPECT_EQ(harness::row(5), "");
  EXPECT_EQ(harness::row(6), " HIT <ESC> WHEN DONE");
}

}  // namespace
