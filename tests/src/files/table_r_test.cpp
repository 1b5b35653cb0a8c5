// Tables as R and spreadsheets write them: row names, text columns, dates,
// the choice of columns, and how a table is titled, labelled and styled.
// The R exports come with the points R holds (tests/fixtures/tables/r,
// made by its make.R).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "src/files/datafile.h"
#include "src/files/table.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

const std::string R_DIR = std::string(XY_SOURCE_DIR) + "/tests/fixtures/tables/r/";

// The points of a .ref file: data set, x, y per line.
std::map<int, std::vector<std::pair<double, double>>> reference(const std::string& name) {
  std::map<int, std::vector<std::pair<double, double>>> sets;
  std::ifstream in(R_DIR + name + ".ref");
  int set;
  double x, y;
  while (in >> set >> x >> y) sets[set].push_back({x, y});
  EXPECT_FALSE(sets.empty()) << name;
  return sets;
}

// Every point of w against R's, as the workspace holds numbers.
void expect_points(const Workspace& w, const std::string& ref, const std::string& what) {
  const auto sets = reference(ref);
  for (int n = 0; n < 10; ++n) {
    const auto found = sets.find(n);
    const size_t count = found == sets.end() ? 0 : found->second.size();
    ASSERT_EQ(w.nxy(n), static_cast<int>(count)) << what << " data set " << n;
    const Points& got = w.points(n);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(got.x[i], found->second[i].first) << what << " set " << n << " point " << i + 1;
      EXPECT_EQ(got.y[i], found->second[i].second) << what << " set " << n << " point " << i + 1;
    }
  }
}

struct Read {
  Loaded got;
  Workspace w;
};

Read read(const std::string& path, std::vector<std::string> columns = {}) {
  table::choose(std::move(columns));
  Read r{{}, {}};
  initialize(r.w);
  r.got = readfile(path.c_str(), r.w);
  table::choose({});
  return r;
}

std::vector<std::string> labels(const Workspace& w) {
  std::vector<std::string> out;
  for (int n = 0; n < 10 && std::strcmp(w.plbl[n], "empty") != 0; ++n) out.push_back(w.plbl[n]);
  return out;
}

TEST(RExports, RowNamesAreLeftOutInBothForms) {
  using L = std::vector<std::string>;
  const struct {
    const char* file;
    const char* ref;
    const char* message;
    const char* xlabel;
    const char* ylabel;
    L labels;
  } cases[] = {
      {"cars.csv", "cars", "50 rows, 1 data set", "speed", "dist", L{"dist"}},
      {"cars.txt", "cars", "50 rows, 1 data set", "speed", "dist", L{"dist"}},
      {"mtcars.csv", "mtcars", "32 rows, 10 data sets", "mpg", "",
       L{"cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"}},
      {"mtcars.txt", "mtcars", "32 rows, 10 data sets", "mpg", "",
       L{"cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"}},
      {"Puromycin.csv", "Puromycin", "23 rows, 2 data sets by state", "conc", "rate", L{"treated", "untreated"}},
      {"Puromycin.txt", "Puromycin", "23 rows, 2 data sets by state", "conc", "rate", L{"treated", "untreated"}},
  };
  for (const auto& c : cases) {
    const Read r = read(R_DIR + c.file);
    ASSERT_TRUE(r.got.ok) << c.file << ": " << r.got.message;
    EXPECT_EQ(r.got.message, std::string(c.file) + ": " + c.message) << c.file;
    EXPECT_STREQ(r.w.xlabel, c.xlabel) << c.file;
    EXPECT_STREQ(r.w.ylabel, c.ylabel) << c.file;
    EXPECT_EQ(labels(r.w), c.labels) << c.file;
    expect_points(r.w, c.ref, c.file);
  }
  const Read puromycin = read(R_DIR + "Puromycin.csv");
  EXPECT_EQ(puromycin.w.nxy(0), 12);
  EXPECT_EQ(puromycin.w.nxy(1), 11);
}

// What a read says beyond its counts, and what it leaves out.
TEST(RExports, TextColumnsAreNamedWhenLeftOut) {
  const struct {
    std::string text;
    std::string message;  // after "in.csv: "
    std::vector<std::string> labels;
  } cases[] = {
      {"site,day,species,height\nnorth,1,oak,2.5\nsouth,2,elm,3.25\n",
       "2 rows, 1 data set; text columns 'site' and 'species' left out",
       {"height"}},
      {"g,x,a,b\np,1,2,3\nq,2,4,5\n",
       "2 rows, 2 data sets; text column 'g' left out (it groups one data column only)",
       {"a", "b"}},
      {"x,g,y\n1,a,2\n2,b,3\n3,a,4\n4,,5\n", "4 rows, 2 data sets by g; 1 cell NA left out", {"a", "b"}},
      {"x,y,g\n1,1,a\n2,2,b\n3,3,c\n4,4,d\n5,5,e\n6,6,f\n7,7,g\n8,8,h\n9,9,i\n10,10,j\n11,11,k\n12,12,a\n",
       "12 rows, 10 data sets by g; 11 groups, the first 10 read",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
      {"\"\",\"v\"\n\"a\",3\n\"b\",4\n", "2 rows, 1 data set", {"v"}},
      {",a,b\n0,1,2\n1,3,4\n", "2 rows, 1 data set", {"b"}},
  };
  const std::string path = harness::temp_dir() + "/in.csv";
  for (const auto& c : cases) {
    files::spit(path, c.text);
    const Read r = read(path);
    ASSERT_TRUE(r.got.ok) << c.text << ": " << r.got.message;
    EXPECT_EQ(r.got.message, "in.csv: " + c.message) << c.text;
    EXPECT_EQ(labels(r.w), c.labels) << c.text;
  }
}

TEST(RExports, TwoTextColumnsBesideTwoDataColumns) {
  const Read r = read(R_DIR + "two_texts.csv");
  ASSERT_TRUE(r.got.ok) << r.got.message;
  EXPECT_EQ(r.got.message, "two_texts.csv: 3 rows, 1 data set; text columns 'site' and 'species' left out");
  ASSERT_EQ(r.w.nxy(0), 3);
  EXPECT_EQ(r.w.x(3, 0), 3);
  EXPECT_EQ(r.w.y(2, 0), 3.25);
  EXPECT_STREQ(r.w.xlabel, "day");
}

// Refusals keep naming the cell or the column that breaks the table.
TEST(RExports, WhatCannotBeReadIsNamed) {
  const struct {
    std::string text;
    std::vector<std::string> columns;
    std::string why;
  } cases[] = {
      {"name,kind\nfoo,bar\nbaz,qux\n", {}, "line 2: 'foo' is not a number"},
      {"x,y\n1,2\n2,soon\n", {}, "line 3: 'soon' is not a number"},
      {"d,y\n2024-01-01,2\n7,3\n", {}, "line 3: '7' is not a date"},
      {"x,y\n1,2\n", {"x", "z"}, "no column 'z'"},
      {"x,y\n1,2\n", {"x", "3"}, "no column '3'"},
      {"x,g,y\n1,a,2\n", {"x", "g"}, "column 'g' holds text"},
  };
  const std::string path = harness::temp_dir() + "/in.csv";
  for (const auto& c : cases) {
    files::spit(path, c.text);
    const Read r = read(path, c.columns);
    EXPECT_FALSE(r.got.ok) << c.text;
    EXPECT_EQ(r.got.message, c.why) << c.text;
  }
}

TEST(RExports, ColumnsAreChosenByNameOrNumber) {
  using L = std::vector<std::string>;
  const struct {
    std::vector<std::string> columns;
    const char* xlabel;
    L labels;
  } cases[] = {
      {{"Year", "Employed"}, "Year", L{"Employed"}},
      {{"6", "7"}, "Year", L{"Employed"}},
      {{"Year", "GNP", "1"}, "Year", L{"GNP", "GNP.deflator"}},
      {{"Employed"}, "row", L{"Employed"}},
  };
  for (const auto& c : cases) {
    const Read r = read(R_DIR + "longley.csv", c.columns);
    ASSERT_TRUE(r.got.ok) << r.got.message;
    EXPECT_STREQ(r.w.xlabel, c.xlabel);
    EXPECT_EQ(labels(r.w), c.labels);
    ASSERT_EQ(r.w.nxy(0), 16);
  }
  const Read year = read(R_DIR + "longley.csv", {"6", "7"});
  EXPECT_EQ(year.w.x(1, 0), 1947);
  EXPECT_EQ(year.w.y(1, 0), 60.323);
  EXPECT_EQ(year.w.x(16, 0), 1962);
  EXPECT_EQ(year.w.y(16, 0), 70.551);
}

TEST(RExports, PicksAreSplitAtCommas) {
  using P = std::vector<std::string>;
  const std::pair<const char*, P> cases[] = {
      {"", P{}},
      {"  ", P{}},
      {"Year", P{"Year"}},
      {"Year, 7", P{"Year", "7"}},
      {"a,,b", P{"a", "", "b"}},
      {"a,", P{"a", ""}},
      {" GNP deflator ,x", P{"GNP deflator", "x"}},
  };
  for (const auto& [list, picks] : cases) EXPECT_EQ(table::picks_of(list), picks) << list;
}

// Whether r should ask which columns: more than ten data columns, or a text
// column beside several data columns.
TEST(RExports, AnUnclearChoiceIsToldToTheReader) {
  const struct {
    std::string text;
    bool ask;
  } cases[] = {
      {"x,a,b\n1,2,3\n", false},
      {"x,g,a\n1,p,3\n", false},
      {"x,g,a,b\n1,p,3,4\n", true},
      {"x,a,b,c,d,e,f,g,h,i,j\n1,2,3,4,5,6,7,8,9,10,11\n", false},
      {"x,a,b,c,d,e,f,g,h,i,j,k\n1,2,3,4,5,6,7,8,9,10,11,12\n", true},
  };
  for (const auto& c : cases) {
    Workspace w{};
    initialize(w);
    const Reading got = table::readtable(c.text, w);
    ASSERT_TRUE(got.ok) << got.message;
    EXPECT_EQ(got.ask, c.ask) << c.text;
  }
}

// A table is titled by its file, each data set gets a pen of its own, and
// one whose x is not in order (cars: speeds repeat) is drawn as points.
TEST(RExports, TablesAreTitledAndStyledAsPeopleExpect) {
  const Read cars = read(R_DIR + "cars.csv");
  EXPECT_STREQ(cars.w.title, "cars");
  EXPECT_EQ(cars.w.pf[0][3], 3);
  const Read longley = read(R_DIR + "longley.csv", {"Year", "GNP", "Employed", "Population"});
  EXPECT_STREQ(longley.w.title, "longley");
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(longley.w.pf[n][1], n + 1);
    EXPECT_EQ(longley.w.pf[n][3], 4);
  }
  EXPECT_STREQ(longley.w.ylabel, "");
  const std::string path = harness::temp_dir() + "/seven.dat.csv";
  files::spit(path, "x,a,b,c,d,e,f,g\n1,1,1,1,1,1,1,1\n");
  const Read seven = read(path);
  EXPECT_STREQ(seven.w.title, "seven.dat");
  EXPECT_EQ(seven.w.pf[5][1], 6);
  EXPECT_EQ(seven.w.pf[6][1], 1);
  // The long form too, and its axes are numbers after a table of dates.
  const std::string long_form = harness::temp_dir() + "/long.csv";
  files::spit(long_form, "set,label,x,y\n0,a,2,1\n0,a,1,2\n3,b,1,1\n3,b,2,2\n");
  Read both = read(R_DIR + "january.csv");
  ASSERT_TRUE(both.w.xtime);
  ASSERT_TRUE(readfile(long_form.c_str(), both.w).ok);
  EXPECT_STREQ(both.w.title, "long");
  EXPECT_FALSE(both.w.xtime);
  EXPECT_EQ(both.w.pf[0][3], 3);
  EXPECT_EQ(both.w.pf[3][1], 4);
  EXPECT_EQ(both.w.pf[3][3], 4);
  // A data file keeps what it says.
  const Read sample = read(std::string(XY_SOURCE_DIR) + "/examples/sample.dat");
  ASSERT_TRUE(sample.got.ok);
  EXPECT_EQ(datafile_text(sample.w), files::slurp(std::string(XY_SOURCE_DIR) + "/examples/sample.dat"));
}

TEST(RExports, DatesAreSecondsSince1970) {
  const Read r = read(R_DIR + "january.csv");
  ASSERT_TRUE(r.got.ok) << r.got.message;
  expect_points(r.w, "january", "january.csv");
  EXPECT_TRUE(r.w.xtime);
  EXPECT_FALSE(r.w.ytime);
  EXPECT_EQ(r.w.xmin, 1704067200);  // 2024-01-01
  EXPECT_EQ(r.w.xmax, 1706745600);  // 2024-02-01
  Workspace w{};
  initialize(w);
  ASSERT_TRUE(table::readtable("v,when\n1,01.03.2024\n2,02.03.2024 12:00\n", w).ok);
  EXPECT_FALSE(w.xtime);
  EXPECT_TRUE(w.ytime);
  EXPECT_EQ(w.y(2, 0), 1709380800);
  ASSERT_TRUE(table::readtable("x,y\n1,2\n", w).ok);
  EXPECT_FALSE(w.xtime || w.ytime) << "a table of numbers after one of dates";
}

// write.table leaves a date-time unquoted, a blank between the day and the
// time of day: read as one cell (more such cells in ColumnTable's tests).
TEST(RExports, WriteTableDateTimesAreOneCell) {
  const Read r = read(R_DIR + "hourly.txt");
  ASSERT_TRUE(r.got.ok) << r.got.message;
  expect_points(r.w, "hourly", "hourly.txt");
  EXPECT_TRUE(r.w.xtime);
}

// A time axis is kept in the data file's settings after its data sets, so it
// survives w and r; a file without them has axes of numbers.
TEST(RExports, ATimeAxisSurvivesWriteAndRead) {
  const Read r = read(R_DIR + "january.csv");
  ASSERT_TRUE(r.got.ok) << r.got.message;
  const std::string text = datafile_text(r.w);
  EXPECT_NE(text.find("e , e\r\nsettings\r\nx-values,time\r\n\x1a\r\n"), std::string::npos) << text;
  const std::string path = harness::temp_dir() + "/january.dat";
  files::spit(path, text);
  const Read back = read(path);
  ASSERT_TRUE(back.got.ok) << back.got.message;
  EXPECT_TRUE(back.w.xtime);
  EXPECT_FALSE(back.w.ytime);
  EXPECT_EQ(datafile_text(back.w), text);
  const Read sample = read(std::string(XY_SOURCE_DIR) + "/examples/sample.dat");
  EXPECT_FALSE(sample.w.xtime || sample.w.ytime);
}

}  // namespace
