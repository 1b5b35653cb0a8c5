// The long form set,label,x,y: the .csv export byte for byte, and its round
// trip through the table reader for the bundled sample and for ten full data
// sets; w of a .csv name is an export, not a save.
#include "src/files/csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "src/files/datafile.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using files::crlf;
using files::slurp;
using files::spit;

// Exports w and reads the file back into a fresh default workspace.
Workspace round_trip(const Workspace& w) {
  const std::string path = harness::temp_dir() + "/sets.csv";
  EXPECT_EQ(writecsv(path.c_str(), w), nullptr);
  Workspace back{};
  initialize(back);
  const Loaded got = readfile(path.c_str(), back);
  EXPECT_TRUE(got.ok) << got.message;
  return back;
}

// The data sets with points come back with their labels and every float;
// the others are empty.
void expect_same_sets(const Workspace& want, const Workspace& got) {
  for (int n = 0; n < 10; ++n) {
    ASSERT_EQ(got.nxy(n), want.nxy(n)) << "data set " << n;
    EXPECT_STREQ(got.plbl[n], want.nxy(n) ? want.plbl[n] : "empty") << "data set " << n;
    for (int i = 1; i <= want.nxy(n); ++i) {
      EXPECT_EQ(got.x(i, n), want.x(i, n)) << "data set " << n << " point " << i;
      EXPECT_EQ(got.y(i, n), want.y(i, n)) << "data set " << n << " point " << i;
    }
  }
}

TEST(CsvExport, TheLongFormByteForByte) {
  Workspace w{};
  initialize(w);
  std::strcpy(w.plbl[0], "drop test");
  std::strcpy(w.plbl[3], "say \"hi\"");
  std::strcpy(w.plbl[7], "padded ");
  std::strcpy(w.plbl[9], "");
  const double values[][2] = {{1, 2.5}, {1000001, 3.14159265}, {16777215, 0.1}, {-1e-30, -0.0}};
  const int sets[] = {0, 9, 7, 3};
  for (int k = 0; k < 4; ++k) {
    support::setcount(w, sets[k], 1);
    support::xat(w, 1, sets[k]) = values[k][0];
    support::yat(w, 1, sets[k]) = values[k][1];
  }
  EXPECT_EQ(csv::csv_text(w),
            "set,label,x,y\n"
            "0,drop test,1,2.5\n"
            "3,\"say \"\"hi\"\"\",-1e-30,-0\n"
            "7,\"padded \",16777215,0.1\n"
            "9,,1000001,3.14159265\n");
  expect_same_sets(w, round_trip(w));
}

TEST(CsvExport, TheBundledSampleComesBack) {
  initialize();
  ASSERT_EQ(loadfile(XY_SOURCE_DIR "/examples/sample.dat"), nullptr);
  ASSERT_GT(ws.nxy(0), 0);
  expect_same_sets(ws, round_trip(ws));
}

TEST(CsvExport, TenFullDataSetsComeBack) {
  std::mt19937 rng(16);
  std::uniform_real_distribution<float> value(-1e6f, 1e6f);
  Workspace w{};
  initialize(w);
  const std::string cjk = "\xe6\xb8\xa9";  // one character of three bytes
  for (int n = 0; n < 10; ++n) {
    std::string label = n == 0 ? "" : n == 1 ? std::string(49, 'L') : n == 2 ? [&] {
      std::string t;
      for (int k = 0; k < 16; ++k) t += cjk;
      return t + "A";
    }() : "set \"" + std::to_string(n) + "\" of ten";
    std::strcpy(w.plbl[n], label.c_str());
    support::setcount(w, n, 100);
    for (int i = 1; i <= 100; ++i) {
      support::xat(w, i, n) = value(rng) / static_cast<float>(i);
      support::yat(w, i, n) = value(rng) * 1e-20f;
    }
  }
  expect_same_sets(w, round_trip(w));
}

struct LongFormCase {
  std::string text;
  std::string message;  // after "in.csv: "; or the refusal
  bool ok;
};

TEST(CsvExport, TheLongFormIsReadIntoTheSetsItNames) {
  const LongFormCase cases[] = {
      {"set,label,x,y\n4,four,1,2\n4,ignored,3,4\n0,zero,NA,5\n", "in.csv: 3 rows, 2 data sets; 1 row with NA left out",
       true},
      {"SET;Label;X;Y\n2;komma;1,5;2,5\n", "in.csv: 1 row, 1 data set", true},
      {"set,label,x,y\n10,ten,1,2\n", "line 2: data set '10' is not 0 to 9", false},
      {"set,label,x,y\n1.5,half,1,2\n", "line 2: data set '1.5' is not 0 to 9", false},
      {"set,label,x,y\n1,one,x,2\n", "line 2: 'x' is not a number", false},
      {"set,label,x,y\n1,one,2\n", "line 2: 3 cells where the header has 4", false},
  };
  const std::string path = harness::temp_dir() + "/in.csv";
  for (const LongFormCase& c : cases) {
    spit(path, c.text);
    Workspace w{};
    initialize(w);
    const Loaded got = readfile(path.c_str(), w);
    EXPECT_EQ(got.ok, c.ok) << c.text;
    EXPECT_EQ(got.message, c.message) << c.text;
  }
  spit(path, cases[0].text);
  Workspace w{};
  initialize(w);
  ASSERT_TRUE(readfile(path.c_str(), w).ok);
  EXPECT_STREQ(w.plbl[4], "four");
  EXPECT_STREQ(w.plbl[0], "zero");
  EXPECT_EQ(w.nxy(0), 0);
  ASSERT_EQ(w.nxy(4), 2);
  EXPECT_EQ(w.x(2, 4), 3.0f);
  EXPECT_EQ(w.y(2, 4), 4.0f);

  spit(path, "SET;Label;X;Y\n2;komma;1,5;2,5\n");
  ASSERT_TRUE(readfile(path.c_str(), w).ok);
  EXPECT_EQ(w.x(1, 2), 1.5f);
  EXPECT_EQ(w.y(1, 2), 2.5f);
}

// w with a .csv name writes the table with CR LF line ends and leaves the
// workspace's own file name alone.
class CsvWrite : public files::InFreshDirectory {};

TEST_F(CsvWrite, WOfACsvNameExports) {
  harness::start("out.CSV<Enter>");
  initialize();
  setfilnam("work.dat");
  support::setcount(ws, 1, 2);
  support::xat(ws, 1, 1) = 1;
  support::yat(ws, 1, 1) = 2;
  support::xat(ws, 2, 1) = 3;
  support::yat(ws, 2, 1) = 4;
  EXPECT_TRUE(writefile());
  EXPECT_EQ(slurp("out.CSV"), crlf("set,label,x,y\n1,empty,1,2\n1,empty,3,4\n"));
  EXPECT_STREQ(ws.infilnam, "work.dat");
}

TEST_F(CsvWrite, AFailedExportSaysWhy) {
  harness::start("nodir/out.csv<Enter>x");
  initialize();
  EXPECT_FALSE(writefile());
  EXPECT_EQ(harness::row(5), "file open failed");
  EXPECT_EQ(harness::row(6), "No such file or directory");
  EXPECT_EQ(harness::keys_left(), 0u);
}

}  // namespace
