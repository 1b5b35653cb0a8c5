// The data file reader: fields, the loader and its treatment of odd files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/files/datafile.h"
#include "src/frame/frame.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using files::crlf;
using files::slurp;
using files::spit;

const std::string EXAMPLE = std::string(XY_SOURCE_DIR) + "/tests/fixtures/data/sample_run.dat";

// Lines 1 to 10 of a data file with the given axis limit lines.
std::string header(const std::string& title = "t", const std::string& xlimits = "0 , 100",
                   const std::string& ylimits = "0 , 50") {
  return title + "\nx-axis-- limits- interval- label\n" + xlimits + "\n20 , time (s)\n" +
         "y-axis-- limits- interval- label\n" + ylimits + "\n10 , height (m)\n" +
         "1,1,4,s; 1,1,4,t; 1,1,4,d; 1,1,4,p; 1,1,4,q; \n1,1,4,r; 1,1,4,i; 1,1,4,e; 1,1,4,c; 1,1,4,l; \n" +
         "85 , 95\n";
}

// The data-set part of a file: "body" holds the lines after the label line of
// data set 0, its end marker included; data sets 1 to 9 are "set n" with one
// point (n, 10 n).
std::string sets(const std::string& body) {
  std::string text = "first,0\n" + body;
  for (int n = 1; n < 10; ++n) text += "set " + std::to_string(n) + "," + std::to_string(n) + "\n" +
                                       std::to_string(n) + " , " + std::to_string(10 * n) + "\ne , e\n";
  return text + "\x1a\n";
}

std::string points(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + " , " + std::to_string(-i) + "\n";
  return text;
}

// Writes bytes into a fresh file and loads it.
void load(const std::string& bytes) {
  static const std::string path = harness::temp_dir() + "/in.dat";
  spit(path, bytes);
  getfile(path.c_str());
}

// Data sets 1 to 9 as sets() wrote them: read from the right place.
void expect_later_sets_intact(const std::string& what) {
  for (int n = 1; n < 10; ++n) {
    EXPECT_EQ(ws.plbl[n], "set " + std::to_string(n)) << what;
    ASSERT_EQ(ws.nxy[n], 1) << what << " data set " << n;
    EXPECT_EQ(ws.x[1][n], static_cast<float>(n)) << what;
    EXPECT_EQ(ws.y[1][n], static_cast<float>(10 * n)) << what;
  }
}

TEST(Getfile, LoadsTheExampleIntoTheWorkspace) {
  harness::start("");
  initialize();
  for (int n = 0; n < 10; ++n) ws.nxy[n] = 5;  // every earlier data set is replaced
  getfile(EXAMPLE.c_str());

  EXPECT_STREQ(ws.title, "Sample run");
  EXPECT_EQ(ws.xmin, 0);
  EXPECT_EQ(ws.xmax, 100);
  EXPECT_EQ(ws.xint, 20.0f);
  EXPECT_STREQ(ws.xlabel, "time (s)");
  EXPECT_EQ(ws.ymin, 0);
  EXPECT_EQ(ws.ymax, 50);
  EXPECT_EQ(ws.yint, 10.0f);
  EXPECT_STREQ(ws.ylabel, "height (m)");
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(ws.pf[n][1], 1);
    EXPECT_EQ(ws.pf[n][2], 1);
    EXPECT_EQ(ws.pf[n][3], 4);
    EXPECT_EQ(ws.ps[n], "stdpqriecl"[n]);
  }
  EXPECT_EQ(ws.legpos[0], 85.0f);
  EXPECT_EQ(ws.legpos[1], 95.0f);
  EXPECT_STREQ(ws.plbl[0], "drop test");
  ASSERT_EQ(ws.nxy[0], 3);
  const float want[3][2] = {{1, 2.5f}, {2, 4.75f}, {3.5f, 7.125f}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(ws.x[i][0], want[i - 1][0]);
    EXPECT_EQ(ws.y[i][0], want[i - 1][1]);
  }
  for (int n = 1; n < 10; ++n) {
    EXPECT_STREQ(ws.plbl[n], "empty");
    EXPECT_EQ(ws.nxy[n], 0);
  }
  EXPECT_EQ(ws.nds, 10);
}

TEST(Getfile, OpensALongNameWholeAndShowsWhatFits) {
  harness::start("");
  initialize();
  ASSERT_GT(EXAMPLE.size(), 13u);
  getfile(EXAMPLE.c_str());
  EXPECT_STREQ(ws.title, "Sample run");
  EXPECT_STREQ(ws.infilnam, "sample_run.da");  // the name without its directory, cut to 13
  EXPECT_EQ(harness::row(1), "File is : sample_run.da");
  EXPECT_EQ(harness::row(25), " (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <=");
}

// Names of what is not a regular file are refused before anything can block
// (a FIFO without a writer, /dev/zero, a device made here), and a file whose
// reads fail is refused with the workspace, its name included, as it was.
TEST(Getfile, UnreadableNameChangesNothingAfterAMessageAndAKey) {
  std::string dir = harness::temp_dir();
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  std::vector<std::string> names = {dir + "/missing.dat", dir, "/nonexistent/x.dat", dir + "/fifo", "/dev/zero",
                                    "/proc/self/mem"};
  if (geteuid() == 0 && mknod((dir + "/zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) names.push_back(dir + "/zero");
  for (const std::string& name : names) {
    harness::start("x");
    initialize();
    clearwindow();
    Workspace before;
    std::memcpy(&before, &ws, sizeof ws);
    getfile(name.c_str());
    EXPECT_EQ(std::memcmp(&before, &ws, sizeof ws), 0) << name;
    EXPECT_EQ(harness::row(3), "error in file open!!!") << name;
    EXPECT_EQ(harness::row(1), "File is : no file given") << name;
    EXPECT_EQ(harness::keys_left(), 0u) << name;
  }
}

TEST(Getfile, LoadfileSaysWhyItRefuses) {
  std::string dir = harness::temp_dir();
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {dir + "/missing.dat", "No such file or directory"},
      {dir, "not a regular file"},
      {dir + "/fifo", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {"/proc/self/mem", "Input/output error"},
  };
  for (const auto& [name, why] : cases) {
    const char* got = loadfile(name.c_str());
    EXPECT_EQ(got ? got : "loaded", why) << name;
  }
  EXPECT_EQ(loadfile(EXAMPLE.c_str()), nullptr);
  struct stat st;
  EXPECT_TRUE(stat((dir + "/fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

TEST(Getfile, EmptyNameDoesNothing) {
  harness::start("");
  initialize();
  std::string screen = harness::screen();
  Workspace before;
  std::memcpy(&before, &ws, sizeof ws);
  getfile("");
  EXPECT_EQ(std::memcmp(&before, &ws, sizeof ws), 0);
  EXPECT_EQ(harness::screen(), screen);
}

struct FieldCase {
  const char* bytes;
  int leng;
  std::vector<std::string> fields;  // read one after the other
};

TEST(Fbreads, SkipsSeparatorsAndEndsAtTerminatorOrBound) {
  const FieldCase cases[] = {
      {"  ab c ,x", 45, {"ab c ", "x"}},           // a blank does not end a field
      {"\r\n\r\n;;,, \b\bab\r\n", 45, {"ab"}},      // all of the skip set before a field
      {"1;2\n3,4\r\n5", 45, {"1", "2", "3", "4", "5"}},
      {"1 2\r\n3", 45, {"1 2", "3"}},
      {"ab\bc;", 45, {"ac"}},                       // backspace removes the last character
      {"a\b\bb,", 45, {"b"}},                       // ... and nothing when none is left
      {"abcdefg,h", 3, {"abcd", "fg", "h"}},        // leng + 1 kept, the next one dropped
      {"abcd,h", 3, {"abcd", "h"}},                 // the dropped one may be the terminator
      {"ab\b\bcdef", 3, {"", "def"}},               // backspaces count as characters
      {"abc", 45, {"abc", "", ""}},                 // end of file ends the field, then empties
      {"", 45, {"", ""}},
  };
  for (const FieldCase& c : cases) {
    // fmemopen refuses an empty buffer, so the empty file is /dev/null
    FILE* f = *c.bytes ? fmemopen(const_cast<char*>(c.bytes), std::strlen(c.bytes), "r") : std::fopen("/dev/null", "r");
    ASSERT_NE(f, nullptr);
    for (const std::string& want : c.fields) {
      char field[48];
      std::memset(field, 'Z', sizeof field);
      fbreads(field, f, c.leng);
      EXPECT_EQ(field, want) << c.bytes;
    }
    std::fclose(f);
  }
}

TEST(Getfile, HundredPointsConsumeTheirEndMarker) {
  harness::start("");
  load(crlf(header() + sets(points(100) + "e , e\n")));
  ASSERT_EQ(ws.nxy[0], 100);
  EXPECT_EQ(ws.x[100][0], 100.0f);
  EXPECT_EQ(ws.y[100][0], -100.0f);
  expect_later_sets_intact("100 points");
}

TEST(Getfile, PairsBeyondTheHundredthAreDroppedUpToTheEndMarker) {
  harness::start("");
  ws.x[100][1] = 7;  // row 100 of the next data set is not touched either
  load(crlf(header() + sets(points(150) + "e , e\n")));
  ASSERT_EQ(ws.nxy[0], 100);
  EXPECT_EQ(ws.x[100][0], 100.0f);
  EXPECT_EQ(ws.y[100][0], -100.0f);
  EXPECT_EQ(ws.x[100][1], 7.0f);
  expect_later_sets_intact("150 points");
}

struct PointCase {
  const char* body;  // lines of data set 0 after its label
  int count;
  float x, y;        // its first point, when it has one
};

TEST(Getfile, SeparatorsAndEndMarkersOfPointPairs) {
  const PointCase cases[] = {
      {"1;2\ne , e\n", 1, 1, 2},
      {"1\n2\ne , e\n", 1, 1, 2},
      {"1,2\ne , e\n", 1, 1, 2},
      {"\n\n1 ,\n\n  2\n\n\ne\n\ne\n", 1, 1, 2},   // blank lines between fields
      {"1 2\n5\ne , e\n", 1, 1, 5},                // "1 2" is one field: x = 1, y from the next
      {"1 , 2\nend , x\n", 1, 1, 2},
      {"1 , 2\nE5 , 0\n", 1, 1, 2},
      {"1 , 2\nExit;now\n", 1, 1, 2},
      {"e , e\n", 0, 0, 0},
      {"abc , 1.5e2\n12abc , -.5\ne , e\n", 2, 0, 150},  // what does not convert gives 0
  };
  for (const PointCase& c : cases) {
    harness::start("");
    load(crlf(header() + sets(c.body)));
    ASSERT_EQ(ws.nxy[0], c.count) << c.body;
    if (c.count > 0) {
      EXPECT_EQ(ws.x[1][0], c.x) << c.body;
      EXPECT_EQ(ws.y[1][0], c.y) << c.body;
    }
    expect_later_sets_intact(c.body);
  }
  EXPECT_EQ(ws.x[2][0], 12.0f);
  EXPECT_EQ(ws.y[2][0], -0.5f);
}

TEST(Getfile, AxisLimitsKeepTheLow16BitsOfTheWholeNumber) {
  harness::start("");
  load(crlf(header("t", "12.7 , 32768", "-32769 , 65537") + sets("e , e\n")));
  EXPECT_EQ(ws.xmin, 12);
  EXPECT_EQ(ws.xmax, -32768);
  EXPECT_EQ(ws.ymin, 32767);
  EXPECT_EQ(ws.ymax, 1);
  expect_later_sets_intact("limits");
}

TEST(Getfile, AnEmptyTitleLineShiftsEveryField) {
  std::string text = slurp(EXAMPLE);
  harness::start("");
  load(text.substr(text.find("\r\n")));  // the example without "Sample run"
  EXPECT_STREQ(ws.title, "x-axis-- limits- interval- label");
  EXPECT_EQ(ws.xmin, 100);  // the heading took "0 " from the limits line
  EXPECT_EQ(ws.xmax, 20);
  EXPECT_EQ(ws.xint, 0.0f);  // from "time (s)"
  EXPECT_STREQ(ws.xlabel, "y-axis-- limits- interval- label");
  EXPECT_EQ(ws.ymin, 50);
  EXPECT_EQ(ws.ymax, 10);
  EXPECT_STREQ(ws.ylabel, "1");
}

TEST(Getfile, TextsLongerThanTheirBoundLoseTheRest) {
  const std::string long46(46, 'A');
  harness::start("");
  load(crlf(header(long46 + "B") + sets("e , e\n")));  // 47th character dropped, nothing shifts
  EXPECT_EQ(ws.title, long46);
  EXPECT_EQ(ws.xmax, 100);
  expect_later_sets_intact("47 characters");

  harness::start("");
  load(crlf(header(long46 + "BC") + sets("e , e\n")));  // "C" becomes the next field
  EXPECT_EQ(ws.title, long46);
  EXPECT_EQ(ws.xmin, 0);      // from the heading line
  EXPECT_EQ(ws.xmax, 0);      // from "0 "
  EXPECT_EQ(ws.xint, 100.0f);
}

// Every field of the workspace is a terminated text and every count in range.
void expect_sane_workspace(const std::string& what) {
  auto terminated = [](const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; };
  EXPECT_TRUE(terminated(ws.title, sizeof ws.title)) << what;
  EXPECT_TRUE(terminated(ws.xlabel, sizeof ws.xlabel)) << what;
  EXPECT_TRUE(terminated(ws.ylabel, sizeof ws.ylabel)) << what;
  EXPECT_TRUE(terminated(ws.infilnam, sizeof ws.infilnam)) << what;
  for (int n = 0; n < 10; ++n) {
    EXPECT_TRUE(terminated(ws.plbl[n], sizeof ws.plbl[n])) << what;
    EXPECT_GE(ws.nxy[n], 0) << what;
    EXPECT_LE(ws.nxy[n], 100) << what;
  }
}

TEST(Getfile, EndOfFileAnywhereEndsTheReadWithEmptyFields) {
  const std::string full = slurp(EXAMPLE);
  ASSERT_FALSE(full.empty());
  for (size_t cut = 0; cut < full.size(); ++cut) {
    harness::start("");
    load(full.substr(0, cut));
    expect_sane_workspace("cut at " + std::to_string(cut));
    EXPECT_EQ(ws.nds, 10);
  }
}

TEST(Getfile, EndOfFileBeforeAnEndMarkerKeepsThePointsRead) {
  harness::start("");
  std::string full = slurp(EXAMPLE);
  load(full.substr(0, full.find("e , e")));
  ASSERT_EQ(ws.nxy[0], 3);
  EXPECT_EQ(ws.y[3][0], 7.125f);
  for (int n = 1; n < 10; ++n) {
    EXPECT_STREQ(ws.plbl[n], "");
    EXPECT_EQ(ws.nxy[n], 0);
  }

  harness::start("");
  initialize();
  load("Only a title");
  EXPECT_STREQ(ws.title, "Only a title");
  EXPECT_STREQ(ws.xlabel, "");
  EXPECT_EQ(ws.xmax, 0);
  EXPECT_EQ(ws.xint, 0.0f);
  EXPECT_EQ(ws.pf[9][3], 0);
  EXPECT_EQ(ws.ps[0], '\0');
  EXPECT_EQ(ws.legpos[1], 0.0f);
  EXPECT_STREQ(ws.plbl[9], "");
}

}  // namespace
