// The data file writer: the layout byte for byte, the round trip through the
// reader, and failures that must neither lose the user's file nor claim success.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "src/files/datafile.h"
#include "src/workspace.h"
#include "support/child.h"
#include "support/files.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using files::crlf;
using files::entries;
using files::lines;
using files::slurp;
using files::spit;

// Every test works in a fresh current directory, since typed names hold at
// most 21 characters.
class WriteFile : public files::InFreshDirectory {
 protected:
  // Starts with the given keys and the default workspace.
  void begin(const std::string& keys) {
    harness::start(keys);
    initialize();
  }
};

const char* const DEFAULT_FILE =
    "empty title\n"
    "x-axis-- limits- interval- label\n"
    "0 , 100\n"
    "20 , xlabel\n"
    "y-axis-- limits- interval- label\n"
    "0 , 100\n"
    "20 , ylabel\n"
    "1,1,4,s; 1,1,4,t; 1,1,4,d; 1,1,4,p; 1,1,4,q; \n"
    "1,1,4,r; 1,1,4,i; 1,1,4,e; 1,1,4,c; 1,1,4,l; \n"
    "85 , 95\n"
    "empty,0\ne , e\n"
    "empty,1\ne , e\n"
    "empty,2\ne , e\n"
    "empty,3\ne , e\n"
    "empty,4\ne , e\n"
    "empty,5\ne , e\n"
    "empty,6\ne , e\n"
    "empty,7\ne , e\n"
    "empty,8\ne , e\n"
    "empty,9\ne , e\n"
    "\x1a\n";

TEST_F(WriteFile, DefaultWorkspaceGivesThe31LineFile) {
  begin("out.dat<Enter>");
  EXPECT_TRUE(writefile());
  std::string text = slurp("out.dat");
  EXPECT_EQ(text, crlf(DEFAULT_FILE));
  EXPECT_EQ(lines(text).size(), 31u);
  EXPECT_STREQ(ws.infilnam, "out.dat");
  EXPECT_EQ(ws.nds, 10);
  EXPECT_EQ(harness::row(1), "File is : out.dat");
  EXPECT_EQ(harness::row(25), " (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <=");
  EXPECT_EQ(entries("."), std::set<std::string>{"out.dat"});  // no temporary left behind
}

// Six digits ("%g") where they give the double back, so files stay as they
// were; more, up to seventeen, where they do not.
TEST_F(WriteFile, PointsAreWrittenWithTheFewestDigitsThatGiveThemBack) {
  struct Case {
    double x, y;
    const char* line;
  };
  const Case cases[] = {
      {123.4567, 0.5, "123.4567 , 0.5"},
      {1234567.0, -0.000012345, "1234567 , -1.2345e-05"},
      {1700000060.5, 3.141592653589793, "1700000060.5 , 3.141592653589793"},
      {1e-300, 0.1, "1e-300 , 0.1"},
      {-0.0, 100000.0, "-0 , 100000"},
  };
  constexpr int COUNT = 5;
  begin("pts.dat<Enter>");
  for (int i = 1; i <= COUNT; ++i) {
    support::xat(ws, i, 2) = cases[i - 1].x;
    support::yat(ws, i, 2) = cases[i - 1].y;
  }
  ASSERT_TRUE(writefile());
  std::vector<std::string> got = lines(slurp("pts.dat"));
  ASSERT_EQ(got.size(), 36u);
  EXPECT_EQ(got[14], "empty,2");
  for (int i = 0; i < COUNT; ++i) EXPECT_EQ(got[15 + i], cases[i].line);
  EXPECT_EQ(got[20], "e , e");
  // and every digit comes back
  getfile("pts.dat");
  ASSERT_EQ(ws.nxy(2), COUNT);
  for (int i = 1; i <= COUNT; ++i) {
    EXPECT_EQ(ws.x(i, 2), cases[i - 1].x);
    EXPECT_EQ(ws.y(i, 2), cases[i - 1].y);
  }
}

TEST_F(WriteFile, HundredPointsGiveHundredPointLines) {
  begin("full.dat<Enter>");
  support::setcount(ws, 9, 100);
  for (int i = 1; i <= 100; ++i) support::xat(ws, i, 9) = support::yat(ws, i, 9) = static_cast<float>(i);
  ASSERT_TRUE(writefile());
  std::vector<std::string> got = lines(slurp("full.dat"));
  ASSERT_EQ(got.size(), 131u);
  EXPECT_EQ(got[28], "empty,9");
  EXPECT_EQ(got[29], "1 , 1");
  EXPECT_EQ(got[128], "100 , 100");
  EXPECT_EQ(got[129], "e , e");
}

TEST_F(WriteFile, ReplacesAnExistingFileWithoutAQuestion) {
  spit("old.dat", std::string(5000, 'x'));
  begin("old.dat<Enter>");
  EXPECT_TRUE(writefile());
  EXPECT_EQ(slurp("old.dat"), crlf(DEFAULT_FILE));
  EXPECT_EQ(harness::keys_left(), 0u);
}

TEST_F(WriteFile, TheNameEndsAtAComma) {
  begin("a.dat,b<Enter>");
  EXPECT_TRUE(writefile());
  EXPECT_EQ(entries("."), std::set<std::string>{"a.dat"});
  EXPECT_STREQ(ws.infilnam, "a.dat");
}

// A random text of the kind the keyboard gives: 0 to 49 bytes, no comma,
// semicolon or control character (C0, DEL), and no leading blank.
std::string random_text(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(0, 49);
  std::uniform_int_distribution<int> byte(32, 255);
  std::string text;
  for (int n = length(rng); static_cast<int>(text.size()) < n;) {
    int c = byte(rng);
    if (c == ',' || c == ';' || c == 127 || (text.empty() && c == ' ')) continue;
    text += static_cast<char>(c);
  }
  return text;
}

float random_number(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  switch (kind(rng)) {
    case 0: return static_cast<float>(std::uniform_int_distribution<int>(-1000, 1000)(rng));
    case 1: return unit(rng) * 1000.0f;
    case 2: return unit(rng) * std::pow(10.0f, std::uniform_real_distribution<float>(-37.0f, 38.0f)(rng));
    default: return 0.0f;
  }
}

void randomize(std::mt19937& rng) {
  std::uniform_int_distribution<int> int16(-32768, 32767);
  std::uniform_int_distribution<int> count(0, 12);
  const std::string symbols = "stdpcqriel*+xo.#@!ABZ09\x7f\x80\xdb\xfe";
  std::strcpy(ws.title, random_text(rng).c_str());
  std::strcpy(ws.xlabel, random_text(rng).c_str());
  std::strcpy(ws.ylabel, random_text(rng).c_str());
  ws.xmin = static_cast<int16_t>(int16(rng));
  ws.xmax = static_cast<int16_t>(int16(rng));
  ws.ymin = static_cast<int16_t>(int16(rng));
  ws.ymax = static_cast<int16_t>(int16(rng));
  ws.xint = random_number(rng);
  ws.yint = random_number(rng);
  ws.legpos[0] = random_number(rng);
  ws.legpos[1] = random_number(rng);
  for (int n = 0; n < 10; ++n) {
    std::strcpy(ws.plbl[n], random_text(rng).c_str());
    for (int k = 1; k <= 3; ++k) ws.pf[n][k] = static_cast<int16_t>(int16(rng));
    ws.ps[n] = symbols[std::uniform_int_distribution<size_t>(0, symbols.size() - 1)(rng)];
    int points = count(rng);
    support::setcount(ws, n, static_cast<int16_t>(points == 12 ? 100 : points));
    for (int i = 1; i <= ws.nxy(n); ++i) {
      support::xat(ws, i, n) = random_number(rng);
      support::yat(ws, i, n) = random_number(rng);
    }
  }
}

void expect_restored(const Workspace& want, const std::string& what) {
  EXPECT_STREQ(ws.title, want.title) << what;
  EXPECT_STREQ(ws.xlabel, want.xlabel) << what;
  EXPECT_STREQ(ws.ylabel, want.ylabel) << what;
  EXPECT_EQ(ws.xmin, want.xmin) << what;
  EXPECT_EQ(ws.xmax, want.xmax) << what;
  EXPECT_EQ(ws.ymin, want.ymin) << what;
  EXPECT_EQ(ws.ymax, want.ymax) << what;
  EXPECT_EQ(ws.xint, want.xint) << what;
  EXPECT_EQ(ws.yint, want.yint) << what;
  EXPECT_EQ(ws.legpos[0], want.legpos[0]) << what;
  EXPECT_EQ(ws.legpos[1], want.legpos[1]) << what;
  for (int n = 0; n < 10; ++n) {
    EXPECT_STREQ(ws.plbl[n], want.plbl[n]) << what << " data set " << n;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(ws.pf[n][k], want.pf[n][k]) << what << " data set " << n;
    EXPECT_EQ(ws.ps[n], want.ps[n]) << what << " data set " << n;
    ASSERT_EQ(ws.nxy(n), want.nxy(n)) << what << " data set " << n;
    for (int i = 1; i <= want.nxy(n); ++i) {
      EXPECT_EQ(ws.x(i, n), want.x(i, n)) << what << " point " << i << " of " << n;
      EXPECT_EQ(ws.y(i, n), want.y(i, n)) << what << " point " << i << " of " << n;
    }
  }
}

TEST_F(WriteFile, RandomWorkspacesComeBackThroughTheReader) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    begin("rt.dat<Enter>");
    randomize(rng);
    Workspace want = ws;
    ASSERT_TRUE(writefile());
    ws = {};
    getfile("rt.dat");
    expect_restored(want, "round " + std::to_string(round));
    EXPECT_STREQ(ws.infilnam, "rt.dat");
    if (HasFailure()) break;
  }
}

// What a failed writefile shows and leaves: its result, infilnam and the screen.
struct Outcome {
  bool saved;
  std::string infilnam;
  std::string screen;
};

std::string describe(const Outcome& o) {
  return std::string(o.saved ? "saved" : "not saved") + "|" + o.infilnam + "|" + o.screen;
}

// Runs writefile with the given keys, after setup(), in the current process.
Outcome attempt(
    const std::string& keys, const std::function<void()>& setup = [] {}) {
  harness::start(keys);
  initialize();
  setup();
  setfilnam("before.dat");
  bool saved = writefile();
  return {saved, ws.infilnam, harness::screen()};
}

// The same in a forked child, for limits that must not touch the test process.
std::string attempt_in_child(const std::string& keys, const std::function<void()>& setup) {
  return child::report([&] { return describe(attempt(keys, setup)); });
}

// The rows of the dialogue after a failure: prompt and echoed name, message.
// The echoed Enter leaves the cursor after the name, so the message's leading
// blank keeps the prompt whole.
std::string failure_screen(const std::string& name, const char* message) {
  return "File is : before.dat\n\nfile name : " + name + "\n\n" + message;
}

std::string first_rows(const std::string& screen, int count) {
  size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = screen.find('\n', end + 1);
  return screen.substr(0, end);
}

void expect_open_failure(const std::string& report, const std::string& name) {
  EXPECT_EQ(first_rows(report, 5), "not saved|before.dat|" + failure_screen(name, "file open failed")) << name;
}

TEST_F(WriteFile, NamesThatCannotBeCreatedLeaveEverythingAsItWas) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  spit("sub/keep", "kept");
  for (std::string name : {"nodir/x.dat", "/proc/x.dat", "sub", "."}) {
    Outcome o = attempt(name + "<Enter>x");
    expect_open_failure(describe(o), name);
    EXPECT_NE(harness::row(6), "") << name;       // the system's reason under the message
    EXPECT_EQ(harness::keys_left(), 0u) << name;  // the key after the message was read
    EXPECT_EQ(entries("."), std::set<std::string>{"sub"}) << name;
    EXPECT_EQ(entries("sub"), std::set<std::string>{"keep"}) << name;
  }
  attempt("nodir/x.dat<Enter>x");
  EXPECT_EQ(harness::row(6), "No such file or directory");
  Outcome o = attempt("<C-c>x");  // Ctrl-C gives an empty name
  EXPECT_FALSE(o.saved);
  EXPECT_EQ(o.infilnam, "before.dat");
  EXPECT_NE(o.screen.find("file open failed"), std::string::npos);
}

// Root ignores permission bits, so the child gives up its privileges first.
// The earlier file is root's, so the child may write neither it nor the
// directory (a file of its own would be written in place).
TEST_F(WriteFile, ADirectoryWithoutWriteAccessKeepsTheEarlierFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to write as another user";
  ASSERT_EQ(mkdir("ro", 0755), 0);
  const std::string earlier = crlf("earlier contents\n\x1a\n");
  spit("ro/old.dat", earlier);
  ASSERT_EQ(chmod("ro", 0555), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  std::string report = attempt_in_child("ro/old.dat<Enter>x", child::drop_root);
  expect_open_failure(report, "ro/old.dat");
  EXPECT_EQ(slurp("ro/old.dat"), earlier);
  EXPECT_EQ(entries("ro"), std::set<std::string>{"old.dat"});
  chmod("ro", 0755);
}

// A file the user may not write is not replaced, though its directory would
// allow it: the save fails as a plain open would.
TEST_F(WriteFile, AFileWithoutWriteAccessIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to write as another user";
  const std::string earlier = crlf("earlier contents\n\x1a\n");
  spit("locked.dat", earlier);
  ASSERT_EQ(chown("locked.dat", 65534, 65534), 0);
  ASSERT_EQ(chmod("locked.dat", 0444), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  std::string report = attempt_in_child("locked.dat<Enter>x", child::drop_root);
  expect_open_failure(report, "locked.dat");
  EXPECT_EQ(slurp("locked.dat"), earlier);
  EXPECT_EQ(entries("."), std::set<std::string>{"locked.dat"});
}

// A file with a second name keeps it: both names show the saved workspace.
TEST_F(WriteFile, AHardLinkSurvivesTheSave) {
  spit("data.dat", "earlier");
  ASSERT_EQ(link("data.dat", "backup-name.dat"), 0);
  begin("data.dat<Enter>");
  EXPECT_TRUE(writefile());
  EXPECT_EQ(slurp("data.dat"), crlf(DEFAULT_FILE));
  EXPECT_EQ(slurp("backup-name.dat"), crlf(DEFAULT_FILE));
  struct stat st;
  ASSERT_EQ(stat("data.dat", &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
}

// A file size limit makes the write fail part-way: at the first buffer flush,
// or after several buffers have reached the disk.
TEST_F(WriteFile, AWriteThatFailsPartWayKeepsTheEarlierFile) {
  const std::string earlier = crlf(DEFAULT_FILE);
  spit("old.dat", earlier);
  for (rlim_t limit : {rlim_t{100}, rlim_t{9000}}) {
    std::string report = attempt_in_child("old.dat<Enter>x", [limit] {
      for (int n = 0; n < 10; ++n) {
        support::setcount(ws, n, 100);
        for (int i = 1; i <= 100; ++i)
          support::xat(ws, i, n) = support::yat(ws, i, n) = 1.0f / static_cast<float>(i + n);
      }
      child::limit_file_size(limit);
    });
    EXPECT_EQ(first_rows(report, 5), "not saved|before.dat|" + failure_screen("old.dat", "file write failed"))
        << "limit " << limit;
    EXPECT_EQ(slurp("old.dat"), earlier) << "limit " << limit;
    EXPECT_EQ(entries("."), std::set<std::string>{"old.dat"}) << "limit " << limit;
  }
}

}  // namespace

namespace {

// What the program's own dialogues can make comes back from w then r: texts
// of 0 to 49 bytes (empty ones, CJK cut only at a character's end) and every
// float, with six digits where they suffice.
TEST_F(WriteFile, TextsAndNumbersAtTheirLimitsComeBack) {
  begin("limits.dat<Enter>");
  std::string cjk;
  for (int k = 0; k < 16; ++k) cjk += "\xe6\xb8\xa9";  // 48 bytes
  std::strcpy(ws.title, "");
  std::strcpy(ws.xlabel, "");
  std::strcpy(ws.plbl[0], std::string(49, 'L').c_str());
  std::strcpy(ws.plbl[1], "");
  std::strcpy(ws.plbl[2], (cjk + "A").c_str());
  std::strcpy(ws.plbl[3], cjk.c_str());
  const double values[][2] = {{1000001, 3.14159265}, {16777215, 0.1}, {-1e-30, 20}};
  support::setcount(ws, 1, 3);
  for (int i = 1; i <= 3; ++i) {
    support::xat(ws, i, 1) = values[i - 1][0];
    support::yat(ws, i, 1) = values[i - 1][1];
  }
  ws.xint = 3.14159265;
  const Workspace want = ws;
  ASSERT_TRUE(writefile());
  const std::string text = slurp("limits.dat");
  std::vector<std::string> got = lines(text);
  EXPECT_EQ(got[0], "");
  EXPECT_EQ(got[3], "3.14159265 , ");
  EXPECT_EQ(got[10], std::string(49, 'L') + ",0");
  EXPECT_EQ(got[12], ",1");
  EXPECT_EQ(got[13], "1000001 , 3.14159265");
  EXPECT_EQ(got[14], "16777215 , 0.1");
  EXPECT_EQ(got[15], "-1e-30 , 20");
  ws = {};
  initialize();
  getfile("limits.dat");
  expect_restored(want, "limits");
  begin("again.dat<Enter>");
  getfile("limits.dat");
  ASSERT_TRUE(writefile());
  EXPECT_EQ(slurp("again.dat"), text);
}

// Values no data file holds (a transform beyond the double range makes them)
// are written so that the file still reads back.
TEST_F(WriteFile, InfinitiesAndNanAreWrittenAsFiniteValues) {
  begin("odd.dat<Enter>");
  support::setcount(ws, 0, 2);
  support::xat(ws, 1, 0) = HUGE_VAL;
  support::yat(ws, 1, 0) = -HUGE_VAL;
  support::xat(ws, 2, 0) = std::nan("");
  support::yat(ws, 2, 0) = 1;
  ASSERT_TRUE(writefile());
  EXPECT_EQ(lines(slurp("odd.dat"))[11], "1.7976931348623157e+308 , -1.7976931348623157e+308");
  EXPECT_EQ(lines(slurp("odd.dat"))[12], "0 , 1");
  ws = {};
  initialize();
  ASSERT_EQ(loadfile("odd.dat"), nullptr);
  EXPECT_EQ(ws.x(1, 0), DBL_MAX);
  EXPECT_EQ(ws.y(1, 0), -DBL_MAX);
}

// Every data file that comes with the program is written back byte for byte.
TEST_F(WriteFile, TheBundledFilesAreWrittenBackByteForByte) {
  for (const char* name :
       {"/examples/sample.dat", "/tests/fixtures/data/sample_run.dat", "/tests/fixtures/data/fit_refusals.dat"}) {
    const std::string path = std::string(XY_SOURCE_DIR) + name;
    initialize();
    ASSERT_EQ(loadfile(path.c_str()), nullptr) << name;
    EXPECT_EQ(datafile_text(), slurp(path)) << name;
  }
}

}  // namespace
