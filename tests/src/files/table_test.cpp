// Column tables: each shape of table read point by point, its labels, axes and
// message; limits of rows, columns and blocks; what getfile shows.
#include "src/files/table.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "src/files/csv.h"
#include "src/files/datafile.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using files::slurp;
using files::spit;

const std::string TABLES = std::string(XY_SOURCE_DIR) + "/tests/fixtures/tables/";

struct Set {
  std::string label;
  std::vector<std::pair<double, double>> points;
};

struct Axes {
  double xmin, xmax;
  double xint;
  double ymin, ymax;
  double yint;
};

struct TableCase {
  std::string file;  // under tests/fixtures/tables, or a path
  std::string message;
  std::string xlabel, ylabel;
  Axes axes;
  std::vector<Set> sets;  // data sets 0, 1, ...; the rest must be empty
};

// Reads the file into a default workspace and compares everything a table
// gives, point by point as floats.
void expect_table(const TableCase& c, const std::string& path) {
  Workspace w{};
  initialize(w);
  std::strcpy(w.title, "the title before");
  w.ps[3] = '*';
  const Loaded got = readfile(path.c_str(), w);
  ASSERT_TRUE(got.ok) << c.file << ": " << got.message;
  EXPECT_EQ(got.message, c.message) << c.file;
  EXPECT_STREQ(w.xlabel, c.xlabel.c_str()) << c.file;
  EXPECT_STREQ(w.ylabel, c.ylabel.c_str()) << c.file;
  EXPECT_EQ(w.xmin, c.axes.xmin) << c.file;
  EXPECT_EQ(w.xmax, c.axes.xmax) << c.file;
  EXPECT_EQ(w.xint, c.axes.xint) << c.file;
  EXPECT_EQ(w.ymin, c.axes.ymin) << c.file;
  EXPECT_EQ(w.ymax, c.axes.ymax) << c.file;
  EXPECT_EQ(w.yint, c.axes.yint) << c.file;
  const std::string name = path.substr(path.rfind('/') + 1);
  EXPECT_EQ(w.title, name.substr(0, name.rfind('.'))) << c.file;
  EXPECT_EQ(w.ps[3], '*') << c.file;
  for (size_t n = 0; n < 10; ++n) {
    const Set want = n < c.sets.size() ? c.sets[n] : Set{"empty", {}};
    EXPECT_STREQ(w.plbl[n], want.label.c_str()) << c.file << " data set " << n;
    ASSERT_EQ(w.nxy(static_cast<int>(n)), static_cast<int>(want.points.size())) << c.file << " data set " << n;
    for (size_t i = 0; i < want.points.size(); ++i) {
      const Points& stored = w.points(static_cast<int>(n));
      EXPECT_EQ(stored.x[i], want.points[i].first) << c.file << " data set " << n << " point " << i + 1;
      EXPECT_EQ(stored.y[i], want.points[i].second) << c.file << " data set " << n << " point " << i + 1;
    }
  }
}

TEST(ColumnTable, EachShapeIsReadPointByPoint) {
  const TableCase cases[] = {
      {"comma_header.csv",
       "comma_header.csv: 4 rows, 1 data set",
       "time (s)",
       "height (m)",
       {0, 4, 0.5, -200, 1000, 200},
       {{"height (m)", {{0, 1.5}, {1, 2.25}, {2.5, -3}, {4, 1000}}}}},
      {"semicolon.csv",
       "semicolon.csv: 3 rows, 2 data sets",
       "Zeit",
       "",
       {0, 3, 0.5, -200, 1200, 200},
       {{"Temperatur", {{0, 20.5}, {1.5, 21.25}, {3, -0.75}}}, {"Druck", {{0, 1013}, {1.5, 1012.5}, {3, 1011}}}}},
      {"tabs.tsv",
       "tabs.tsv: 3 rows, 2 data sets",
       "x",
       "",
       {1, 3, 0.5, 0, 300, 50},
       {{"y1", {{1, 10}, {2, 20}, {3, 30}}}, {"y2", {{1, 100}, {2, 200}, {3, 300}}}}},
      {"blanks.txt",
       "blanks.txt: 3 rows, 1 data set",
       "column 1",
       "column 2",
       {1, 10, 1, -1, 4, 1},
       {{"column 2", {{1, 2.5}, {2, 3.75}, {10, -1}}}}},
      {"comments.csv",
       "comments.csv: 2 rows, 1 data set",
       "t",
       "u",
       {0.4, 1.6, 0.2, 1, 2, 0.2},
       {{"u", {{0.5, 1}, {1.5, 2}}}}},
      {"one_column.csv",
       "one_column.csv: 4 rows, 1 data set; 1 cell NA left out",
       "row",
       "counts",
       {1, 4, 0.5, 5, 9, 0.5},
       {{"counts", {{1, 5}, {2, 7}, {4, 9}}}}},
      {"blocks.dat",
       "blocks.dat: 6 rows in 3 blocks, 3 data sets",
       "column 1",
       "column 2",
       {1, 3, 0.5, -2, 10, 2},
       {{"block 1", {{1, 2}, {2, 4}}}, {"block 2", {{1, 3}, {2, 6}, {3, 9}}}, {"block 3", {{1, -1}}}}},
      {"missing.csv",
       "missing.csv: 4 rows, 2 data sets; 4 cells NA left out",
       "x",
       "",
       {1, 3, 0.5, 2, 6, 0.5},
       {{"a", {}}, {"b", {{1, 2}, {2, 3}, {3, 6}}}}},
  };
  for (const TableCase& c : cases) expect_table(c, TABLES + c.file);
}

// Shapes made here: CR LF line ends, quotes with commas and doubled quotes,
// more rows and columns than the workspace holds, more blocks than data sets.
TEST(ColumnTable, LimitsAndLineEndsOfGeneratedTables) {
  const std::string dir = harness::temp_dir() + "/";
  std::string crlf = slurp(TABLES + "comma_header.csv");
  for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
  spit(dir + "crlf.csv", crlf);
  spit(dir + "bom.csv",
       "\xef\xbb\xbf"
       "1,2\n3,4\n");  // spreadsheets start UTF-8 with a byte order mark
  spit(dir + "quoted.csv", "\"x\",\"a \"\"b\"\", c\"\r\n\"1\",\"2\"\r\n3,\"4\"\r\n");

  // Beyond the limit: 200 rows more, and one.
  std::string rows300, rows101, wide, many_blocks;
  std::vector<std::pair<double, double>> first100;
  for (int i = 1; i <= MAXPTS + 200; ++i) {
    rows300 += std::to_string(i) + "," + std::to_string(2 * i) + "\n";
    if (i <= MAXPTS + 1) rows101 += std::to_string(i) + "\t" + std::to_string(2 * i) + "\n";
    if (i <= MAXPTS) first100.push_back({i, 2 * i});
  }
  spit(dir + "rows300.csv", rows300);
  spit(dir + "rows101.tsv", rows101);
  for (int r = 1; r <= 3; ++r) {
    for (int k = 1; k <= 12; ++k) wide += std::to_string(k * r) + (k < 12 ? " " : "\n");
  }
  spit(dir + "wide.txt", wide);
  for (int b = 1; b <= 12; ++b) many_blocks += "0 " + std::to_string(b) + "\n1 " + std::to_string(-b) + "\n\n\n";
  spit(dir + "blocks12.dat", many_blocks);

  std::vector<Set> ten_columns;
  for (int k = 2; k <= 11; ++k) {
    ten_columns.push_back({"column " + std::to_string(k), {}});
    for (double r : {1.0, 2.0, 3.0}) ten_columns.back().points.push_back({r, k * r});
  }
  std::vector<Set> ten_blocks;
  for (int b = 1; b <= 10; ++b)
    ten_blocks.push_back({"block " + std::to_string(b), {{0, static_cast<float>(b)}, {1, static_cast<float>(-b)}}});

  const TableCase cases[] = {
      {"crlf.csv",
       "crlf.csv: 4 rows, 1 data set",
       "time (s)",
       "height (m)",
       {0, 4, 0.5, -200, 1000, 200},
       {{"height (m)", {{0, 1.5}, {1, 2.25}, {2.5, -3}, {4, 1000}}}}},
      {"bom.csv",
       "bom.csv: 2 rows, 1 data set",
       "column 1",
       "column 2",
       {1, 3, 0.5, 2, 4, 0.5},
       {{"column 2", {{1, 2}, {3, 4}}}}},
      {"quoted.csv",
       "quoted.csv: 2 rows, 1 data set",
       "x",
       "a \"b\"  c",
       {1, 3, 0.5, 2, 4, 0.5},
       {{"a \"b\"  c", {{1, 2}, {3, 4}}}}},
      {"rows300.csv",
       "rows300.csv: 100200 rows, 1 data set; the first 100000 rows read, 200 left out",
       "column 1",
       "column 2",
       {0, 100000, 20000, 0, 200000, 50000},
       {{"column 2", first100}}},
      {"rows101.tsv",
       "rows101.tsv: 100001 rows, 1 data set; the first 100000 rows read, 1 left out",
       "column 1",
       "column 2",
       {0, 100000, 20000, 0, 200000, 50000},
       {{"column 2", first100}}},
      {"wide.txt",
       "wide.txt: 3 rows, 10 data sets; 12 columns, the first 11 read",
       "column 1",
       "",
       {1, 3, 0.5, 0, 35, 5},
       ten_columns},
      {"blocks12.dat",
       "blocks12.dat: 24 rows in 12 blocks, 10 data sets; 12 blocks, the first 10 read",
       "column 1",
       "column 2",
       {0, 1, 0.2, -10, 10, 5},
       ten_blocks},
  };
  for (const TableCase& c : cases) expect_table(c, dir + c.file);
}

// The undo history's budget counts the room a data set holds, so after a
// read it is the room of the set's points, whatever else the file has
// (comments, blank lines, NA cells, rows beyond the limit, blocks), and a set
// left without points holds no storage.
TEST(ColumnTable, ADataSetHoldsOnlyTheRoomOfItsPoints) {
  const std::string dir = harness::temp_dir() + "/";
  std::string beyond = "x,y\n";
  for (int i = 1; i <= MAXPTS + 50; ++i) beyond += std::to_string(i) + ",1\n";
  const std::pair<const char*, std::string> files[] = {
      {"notes.csv", "x,a,b,c\n# a note\n1,2,NA,5\n\n3,NA,NA,6\n# the end\n"},
      {"beyond.csv", beyond},
      {"blocks.dat", "0 1\n1 2\n2 3\n\n\n0 4\n"},
  };
  Workspace none{};
  for (const auto& [name, text] : files) {
    spit(dir + name, text);
    Workspace w{};
    initialize(w);
    ASSERT_TRUE(readfile((dir + name).c_str(), w).ok) << name;
    for (int n = 0; n < 10; ++n) {
      const Points& p = w.points(n);
      EXPECT_EQ(p.x.capacity(), p.x.size()) << name << " set " << n;
      EXPECT_EQ(p.y.capacity(), p.y.size()) << name << " set " << n;
      if (w.nxy(n) == 0) {
        EXPECT_TRUE(w.shares(none, n)) << name << " set " << n << " holds storage";
      }
    }
  }
}

TEST(ColumnTable, CellsAreNumbersMissingBeyondOrText) {
  const struct {
    const char* cell;
    bool decimal_comma;
    table::Kind kind;
    double value;
  } cases[] = {
      {" 1.5 ", false, table::Kind::Number, 1.5},
      {"+2e3", false, table::Kind::Number, 2000},
      {"-.5", false, table::Kind::Number, -0.5},
      {"1,5", true, table::Kind::Number, 1.5},
      {"1,5", false, table::Kind::Text, 0},
      {"1.5", true, table::Kind::Number, 1.5},
      {"1.234,5", true, table::Kind::Text, 0},
      {"NA", false, table::Kind::Missing, 0},
      {"nan", false, table::Kind::Missing, 0},
      {"NaN", false, table::Kind::Missing, 0},
      {"", false, table::Kind::Missing, 0},
      {"  ", false, table::Kind::Missing, 0},
      {"1e39", false, table::Kind::Number, 1e39},
      {"1e309", false, table::Kind::Beyond, 0},
      {"-inf", false, table::Kind::Beyond, 0},
      {"1.7976931348623157e308", false, table::Kind::Number, DBL_MAX},  // the largest double
      {"1.7976931348623159e308", false, table::Kind::Beyond, 0},        // rounds beyond it
      {"1e-300", false, table::Kind::Number, 1e-300},
      {"1e-400", false, table::Kind::Number, 0},
      {"1700000060.5", false, table::Kind::Number, 1700000060.5},
      {"3.141592653589793", false, table::Kind::Number, 3.141592653589793},
      {"0x10", false, table::Kind::Text, 0},
      {"7 8", false, table::Kind::Text, 0},
      {"12abc", false, table::Kind::Text, 0},
      {"1e", false, table::Kind::Text, 0},
      {".", false, table::Kind::Text, 0},
  };
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(table::classify(c.cell, c.decimal_comma, value), c.kind) << c.cell;
    if (c.kind == table::Kind::Number) {
      EXPECT_EQ(value, c.value) << c.cell;
    }
  }
}

struct TextCase {
  std::string what;
  std::string text;
  std::string message;  // after "in.csv: ", or the refusal
  bool ok;
};

// Reads text as the file in.csv into the workspace after the bundled sample;
// a refusal leaves the workspace byte-identical.
void expect_read(const TextCase& c) {
  const std::string path = harness::temp_dir() + "/in.csv";
  spit(path, c.text);
  initialize();
  ASSERT_EQ(loadfile(XY_SOURCE_DIR "/examples/sample.dat"), nullptr);
  const std::string before = datafile_text();
  const char* why = loadfile(path.c_str());
  EXPECT_EQ(why == nullptr, c.ok) << c.what << ": " << (why ? why : "read");
  if (c.ok) {
    Workspace w{};
    initialize(w);
    EXPECT_EQ(readfile(path.c_str(), w).message, "in.csv: " + c.message) << c.what;
  } else {
    EXPECT_STREQ(why ? why : "read", c.message.c_str()) << c.what;
    EXPECT_EQ(datafile_text(), before) << c.what;
  }
}

// A header alone, in either form, holds no data: refused like an empty table.
TEST(ColumnTable, AHeaderAloneIsRefusedInBothForms) {
  const TextCase cases[] = {
      {"wide", "x,y\n", "holds no rows of numbers", false},
      {"wide, comments after", "time;temp\n# none yet\n\n", "holds no rows of numbers", false},
      {"long form", "set,label,x,y\n", "holds no rows of numbers", false},
      {"long form, CR LF", "SET,Label,X,Y\r\n\r\n", "holds no rows of numbers", false},
      {"long form, one row", "set,label,x,y\n0,a,1,2\n", "1 row, 1 data set", true},
  };
  for (const TextCase& c : cases) expect_read(c);
}

// Prose split at blanks or commas is ragged; with no number in any line its
// first word that is no number says why. A table with numbers keeps the
// count of its cells as the reason.
TEST(ColumnTable, ProseIsNamedByItsFirstWordNotItsCells) {
  const TextCase cases[] = {
      {"blanks", "Hello world this is text.\nSecond line here\n", "line 1: 'Hello' is not a number", false},
      {"commas", "Dear all, hi.\nThe sheet, as said, is attached.\n", "line 1: 'Dear all' is not a number", false},
      {"comment first", "# notes\n,  , Hello there\nbye\n", "line 2: 'Hello there' is not a number", false},
      {"ragged numbers", "x,y\n1,2\n3\n", "line 3: 1 cell where line 1 has 2", false},
      {"numbers later", "a b c\nd e\n1 2 3\n", "line 2: 2 cells where line 1 has 3", false},
      {"number in line 1", "run 7 of 9\nno data\n", "line 2: 2 cells where line 1 has 4", false},
      {"text in the body", "name,value\nfoo,bar\n", "line 2: 'foo' is not a number", false},
  };
  for (const TextCase& c : cases) expect_read(c);
}

// Bytes that are no UTF-8 are read as Latin-1 (0x80 to 0x9F as
// Windows-1252) in both forms; the labels and the export are UTF-8.
TEST(ColumnTable, Latin1IsReadAsUtf8) {
  const struct {
    std::string text;
    std::string message;
    int set;
    std::string label;
  } cases[] = {
      {"x,Temp \xb0"
       "C\n1,2\n2,3\n",
       "2 rows, 1 data set; not UTF-8, read as Latin-1", 0,
       "Temp \u00b0"
       "C"},
      {"x;Preis \x80;M\xfc"
       "he\n1;2,5;3\n",
       "1 row, 2 data sets; not UTF-8, read as Latin-1", 1,
       "M\u00fc"
       "he"},
      {"x;Preis \x80;M\xfc"
       "he\n1;2,5;3\n",
       "1 row, 2 data sets; not UTF-8, read as Latin-1", 0, "Preis \u20ac"},
      {"set,label,x,y\n3,\"\x93"
       "a\x94 \xb5m\",1,2\n",
       "1 row, 1 data set; not UTF-8, read as Latin-1", 3,
       "\u201c"
       "a\u201d \u00b5m"},
      // Valid UTF-8 stays as it is, even where it could also be Latin-1.
      {"x,Temp \u00b0"
       "C\n1,2\n",
       "1 row, 1 data set", 0,
       "Temp \u00b0"
       "C"},
  };
  const std::string path = harness::temp_dir() + "/in.csv";
  for (const auto& c : cases) {
    spit(path, c.text);
    Workspace w{};
    initialize(w);
    const Loaded got = readfile(path.c_str(), w);
    ASSERT_TRUE(got.ok) << c.text << ": " << got.message;
    EXPECT_EQ(got.message, "in.csv: " + c.message) << c.text;
    EXPECT_STREQ(w.plbl[c.set], c.label.c_str()) << c.text;
    EXPECT_NE(csv::csv_text(w).find("," + c.label + ","), std::string::npos) << c.text;
  }
}

// Points of any magnitude lie on the axes the table gets: none is beyond
// them, so the message has nothing to count.
TEST(ColumnTable, PointsOfAnyMagnitudeLieOnTheAxes) {
  const TextCase cases[] = {
      {"within", "x,y\n-32768,32767\n", "1 row, 1 data set", true},
      {"y above", "x,y\n1,100000\n2,5\n", "2 rows, 1 data set", true},
      {"both of one point", "x,y\n-40000,1e9\n", "1 row, 1 data set", true},
      {"columns", "x,a,b\n1,32767.5,-32768.5\n2,NA,3\n", "2 rows, 2 data sets; 1 cell NA left out", true},
      {"long form", "set,label,x,y\n0,a,1e5,1\n9,b,1,-1e5\n", "2 rows, 2 data sets", true},
  };
  for (const TextCase& c : cases) expect_read(c);
  const std::string path = harness::temp_dir() + "/in.csv";
  spit(path, cases[1].text);
  initialize();
  ASSERT_EQ(loadfile(path.c_str()), nullptr);
  EXPECT_EQ(ws.y(1, 0), 100000.0);
  EXPECT_EQ(ws.ymax, 100000);
  spit(path, cases[2].text);
  initialize();
  ASSERT_EQ(loadfile(path.c_str()), nullptr);
  EXPECT_LE(ws.xmin, -40000);
  EXPECT_GE(ws.xmax, -40000);
  EXPECT_LE(ws.ymin, 1e9);
  EXPECT_GE(ws.ymax, 1e9);
}

// Of a file read only to its first MiB, the counts of rows and blocks are
// said to be of that start, never the file's.
TEST(ColumnTable, AStartOfTheFileGivesNoTotals) {
  // Rows beyond the limit.
  const int over = MAXPTS + 200, long_block = MAXPTS + 50;
  std::string rows300 = "x,y\n", blocks12, blocks3, long_form = "set,label,x,y\n";
  for (int i = 1; i <= over; ++i) {
    rows300 += std::to_string(i) + "," + std::to_string(i % 7) + "\n";
    long_form += "2,two," + std::to_string(i) + ",1\n";
  }
  // Blocks of MAXPTS + 50, 2, ... rows; in the start of a file the last block
  // read may go on past it, so its count is no total.
  auto block = [](std::string& to, int rows) {
    for (int i = 0; i < rows; ++i) to += std::to_string(i) + " 1\n";
    to += "\n\n";
  };
  for (int b = 0; b < 12; ++b) block(blocks12, b == 0 ? long_block : 2);
  for (int rows : {long_block, 2, long_block}) block(blocks3, rows);
  const std::string start = "; the file is read only to its first 64 MiB (";
  const struct {
    std::string text;
    std::string whole, start;
  } cases[] = {
      {rows300, "100200 rows, 1 data set; the first 100000 rows read, 200 left out",
       "1 data set; the first 100000 rows read" + start + "100200 rows there)"},
      {"x,y\n1,2\n", "1 row, 1 data set", "1 data set" + start + "1 row there)"},
      {blocks12,
       "100072 rows in 12 blocks, 10 data sets; block 1: the first 100000 of 100050 rows read; 12 blocks, the first "
       "10 read",
       "10 data sets; block 1: the first 100000 of 100050 rows read; the first 10 blocks read" + start +
           "100072 rows in 12 blocks there)"},
      {blocks3,
       "200102 rows in 3 blocks, 3 data sets; block 1: the first 100000 of 100050 rows read; block 3: the first "
       "100000 of 100050 rows read",
       "3 data sets; block 1: the first 100000 of 100050 rows read; block 3: the first 100000 rows read" + start +
           "200102 rows in 3 blocks there)"},
      {long_form, "100200 rows, 1 data set; data set 2: the first 100000 points read, 200 left out",
       "1 data set; data set 2: the first 100000 points read" + start + "100200 rows there)"},
  };
  for (const auto& c : cases) {
    for (bool whole : {true, false}) {
      Workspace w{};
      initialize(w);
      const Reading got = table::readtable(c.text, w, whole);
      EXPECT_TRUE(got.ok) << got.message;
      EXPECT_EQ(got.message, whole ? c.whole : c.start) << c.text.substr(0, 20);
    }
  }
}

// r of a table: the menu frame names the file and the message stays until a
// key.
TEST(ColumnTable, GetfileShowsWhatWasReadUntilAKey) {
  const std::string path = harness::temp_dir() + "/run.csv";
  std::string text = "time,temp\n";
  for (int i = 0; i < 50; ++i) text += std::to_string(i) + "," + (i % 20 == 3 ? "NA" : std::to_string(20 + i)) + "\n";
  spit(path, text);
  harness::start("x");
  initialize();
  getfile(path.c_str());
  EXPECT_EQ(harness::row(1), "File is : run.csv");
  EXPECT_EQ(harness::row(3), " run.csv: 50 rows, 1 data set");
  EXPECT_EQ(harness::row(4), " 3 cells NA left out");
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_EQ(ws.nxy(0), 47);
  EXPECT_STREQ(ws.plbl[0], "temp");
}

}  // namespace

namespace {

// A day and its time of day in two cells are one time. R's write.table
// leaves a date-time unquoted, a blank between the two, so that blank runs
// split it: where the row would otherwise have more cells than the header
// names (row names aside), the two are one cell (the table was refused).
// Loggers and spreadsheets write the two in columns of their own
// ("Date;Time;Temp"): a column of times of day right of a column of days
// gives their times, and groups no rows (read as a text column, it made 144
// data sets of a day's ten-minute readings, the first 10 kept, each at the
// day's midnight). Days that hold a time, or a column of other texts, are
// left as they are.
TEST(ColumnTable, ADayAndItsTimeOfDayInTwoCellsAreOneTime) {
  using X = std::vector<double>;
  const struct {
    const char* text;
    const char* message;
    X xs;  // of data set 0
  } cases[] = {
      {"2024-03-01 00:00:00 1\n2024-03-01 01:00:00 2\n", "2 rows, 1 data set", X{1709251200, 1709254800}},
      {"t v\n2024-03-01 00:00 1\n2024-03-01 01:30+01:00 2\n", "2 rows, 1 data set", X{1709251200, 1709253000}},
      {"t v\n\"1\" 2024-03-01 00:00 1\n\"2\" NA 2\n\"3\" 2024-03-02 3\n", "3 rows, 1 data set; 1 cell NA left out",
       X{1709251200, 1709337600}},
      {"Date;Time;Temp\r\n01.03.2024;00:00:00;20,0\r\n01.03.2024;00:10:00;20,1\r\n02.03.2024;23:59:59,5;21\r\n",
       "3 rows, 1 data set", X{1709251200, 1709251800, 1709423999.5}},
      {"date,time,a,b\n2024-03-01,12:30,1,2\n2024-03-02,01:00+01:00,3,4\n", "2 rows, 2 data sets",
       X{1709296200, 1709337600}},
      {"date,time,v\n2024-03-01,12:30,1\n2024-03-02,NA,2\n2024-03-03,00:00,3\n",
       "3 rows, 1 data set; 1 cell NA left out", X{1709296200, 1709424000}},
      {"when,time,v\n2024-03-01 06:00,12:30,1\n", "1 row, 1 data set by time", X{1709272800}},
      {"date,note,v\n2024-03-01,12:30,1\n2024-03-01,late,2\n", "2 rows, 2 data sets by note", X{1709251200}},
  };
  for (const auto& c : cases) {
    Workspace w{};
    initialize(w);
    const Reading got = table::readtable(c.text, w);
    ASSERT_TRUE(got.ok) << c.text << got.message;
    EXPECT_EQ(got.message, c.message) << c.text;
    EXPECT_EQ(w.points(0).x, c.xs) << c.text;
    EXPECT_TRUE(w.xtime) << c.text;
  }
}

}  // namespace
