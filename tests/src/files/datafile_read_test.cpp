// The data file reader: fields, the loader and its treatment of odd files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/files/datafile.h"
#include "src/files/table.h"
#include "src/frame/frame.h"
#include "src/workspace.h"
#include "support/files.h"
#include "support/harness.h"
#include "tests/support/points.h"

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
         "1,1,4,s; 1,1,4,t; 1,1,4,d; 1,1,4,p; 1,1,4,q; \n1,1,4,r; 1,1,4,i; 1,1,4,e; 1,1,4,c; 1,1,4,l; \n" + "85 , 95\n";
}

// The data-set part of a file: "body" holds the lines after the label line of
// data set 0 (labelled label), its end marker included; data sets 1 to 9 are
// "set n" with one point (n, 10 n).
std::string sets(const std::string& body, const std::string& label = "first") {
  std::string text = label + ",0\n" + body;
  for (int n = 1; n < 10; ++n)
    text += "set " + std::to_string(n) + "," + std::to_string(n) + "\n" + std::to_string(n) + " , " +
            std::to_string(10 * n) + "\ne , e\n";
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
    ASSERT_EQ(ws.nxy(n), 1) << what << " data set " << n;
    EXPECT_EQ(ws.x(1, n), static_cast<float>(n)) << what;
    EXPECT_EQ(ws.y(1, n), static_cast<float>(10 * n)) << what;
  }
}

TEST(Getfile, LoadsTheExampleIntoTheWorkspace) {
  harness::start("");
  initialize();
  for (int n = 0; n < 10; ++n) support::setcount(ws, n, 5);  // every earlier data set is replaced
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
  ASSERT_EQ(ws.nxy(0), 3);
  const float want[3][2] = {{1, 2.5f}, {2, 4.75f}, {3.5f, 7.125f}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(ws.x(i, 0), want[i - 1][0]);
    EXPECT_EQ(ws.y(i, 0), want[i - 1][1]);
  }
  for (int n = 1; n < 10; ++n) {
    EXPECT_STREQ(ws.plbl[n], "empty");
    EXPECT_EQ(ws.nxy(n), 0);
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
  std::vector<std::string> names = {dir + "/missing.dat", dir,         "/nonexistent/x.dat",
                                    dir + "/fifo",        "/dev/zero", "/proc/self/mem"};
  if (geteuid() == 0 && mknod((dir + "/zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0)
    names.push_back(dir + "/zero");
  for (const std::string& name : names) {
    harness::start("x");
    initialize();
    clearwindow();
    Workspace before;
    before = ws;
    getfile(name.c_str());
    EXPECT_TRUE(support::identical(before, ws)) << name;
    EXPECT_EQ(harness::row(3), "error in file open!!!") << name;
    EXPECT_NE(harness::row(4), "") << name;  // the system's reason on a line of its own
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
  before = ws;
  getfile("");
  EXPECT_TRUE(support::identical(before, ws));
  EXPECT_EQ(harness::screen(), screen);
}

struct FieldCase {
  const char* bytes;
  DataFields::Skip skip;
  std::vector<std::string> fields;  // read one after the other
};

TEST(Fbreads, SkipsSeparatorsAndEndsAtTheTerminator) {
  using F = DataFields;
  const std::string long_field(300, 'a');
  const FieldCase cases[] = {
      {"  ab c ,x", F::All, {"ab c ", "x"}},        // a blank does not end a field
      {"\r\n\r\n;;,, \b\bab\r\n", F::All, {"ab"}},  // all of the skip set before a field
      {"1;2\n3,4\r\n5", F::All, {"1", "2", "3", "4", "5"}},
      {"1 2\r\n3", F::All, {"1 2", "3"}},
      {"ab\bc;", F::All, {"ac"}},        // backspace removes the last character
      {"a\b\bb,", F::All, {"b"}},        // ... and nothing when none is left
      {"abc", F::All, {"abc", "", ""}},  // end of file ends the field, then empties
      {"", F::All, {"", ""}},
      {" \r\nx", F::Blanks, {"", "x"}},    // a text behind a comma may be empty
      {"\r\n,3", F::LineEnds, {"", "3"}},  // a label line may start with its comma
      {"\r\n\r\n  lab,3", F::LineEnds, {"lab", "3"}},
  };
  for (const FieldCase& c : cases) {
    DataFields in(c.bytes);
    bool first = true;
    for (const std::string& want : c.fields) {
      EXPECT_EQ(in.fbreads(first ? c.skip : F::All), want) << c.bytes;
      first = false;
    }
  }
  const std::string text = long_field + ",next";
  DataFields in(text);  // a field runs to its terminator however long
  EXPECT_EQ(in.fbreads(), long_field);
  EXPECT_EQ(in.fbreads(), "next");
}

TEST(Getfile, HundredPointsConsumeTheirEndMarker) {
  harness::start("");
  load(crlf(header() + sets(points(100) + "e , e\n")));
  ASSERT_EQ(ws.nxy(0), 100);
  EXPECT_EQ(ws.x(100, 0), 100.0f);
  EXPECT_EQ(ws.y(100, 0), -100.0f);
  expect_later_sets_intact("100 points");
}

TEST(Getfile, PairsBeyondTheLimitAreLeftOutWithAMessage) {
  harness::start("x");
  load(crlf(header() + sets(points(MAXPTS + 5000) + "e , e\n")));
  ASSERT_EQ(ws.nxy(0), MAXPTS);
  EXPECT_EQ(ws.x(MAXPTS, 0), MAXPTS);
  EXPECT_EQ(ws.y(MAXPTS, 0), -MAXPTS);
  expect_later_sets_intact("105000 points");
  EXPECT_EQ(harness::row(3), " in.dat: data set 0: 105000 points, the first 100000 read, 5000 left out");
  EXPECT_EQ(harness::keys_left(), 0u);  // shown until a key
}

struct PointCase {
  const char* body;  // lines of data set 0 after its label
  int count;
  double x, y;  // its first point, when it has one
};

TEST(Getfile, SeparatorsAndEndMarkersOfPointPairs) {
  const PointCase cases[] = {
      {"1;2\ne , e\n", 1, 1, 2},
      {"1\n2\ne , e\n", 1, 1, 2},
      {"1,2\ne , e\n", 1, 1, 2},
      {"\n\n1 ,\n\n  2\n\n\ne\n\ne\n", 1, 1, 2},  // blank lines between fields
      {"1 , 2\nend , x\n", 1, 1, 2},
      {"1 , 2\nE5 , 0\n", 1, 1, 2},
      {"1 , 2\nExit;now\n", 1, 1, 2},
      {"e , e\n", 0, 0, 0},
      {"+1.5e2 , -.5  \n12.75;1e-3\ne , e\n", 2, 150, -0.5f},  // blanks may follow a number
  };
  for (const PointCase& c : cases) {
    harness::start("");
    load(crlf(header() + sets(c.body)));
    ASSERT_EQ(ws.nxy(0), c.count) << c.body;
    if (c.count > 0) {
      EXPECT_EQ(ws.x(1, 0), c.x) << c.body;
      EXPECT_EQ(ws.y(1, 0), c.y) << c.body;
    }
    expect_later_sets_intact(c.body);
  }
  EXPECT_EQ(ws.x(2, 0), 12.75);
  EXPECT_EQ(ws.y(2, 0), 1e-3);
}

TEST(Getfile, AxisLimitsAreRealNumbers) {
  harness::start("");
  load(crlf(header("t", "12.7 , 32768", "-32769 , 65537") + sets("e , e\n")));
  EXPECT_EQ(ws.xmin, 12.7);
  EXPECT_EQ(ws.xmax, 32768);
  EXPECT_EQ(ws.ymin, -32769);
  EXPECT_EQ(ws.ymax, 65537);
  expect_later_sets_intact("limits");
  load(crlf(header("t", "-3.5 , 40000", "1e-3 , 1700000060.5") + sets("e , e\n")));
  EXPECT_EQ(ws.xmin, -3.5);
  EXPECT_EQ(ws.xmax, 40000);
  EXPECT_EQ(ws.ymin, 1e-3);
  EXPECT_EQ(ws.ymax, 1700000060.5);
}

// Line 1 is the title even when it is empty; a file whose title follows a
// blank line (so that line 2 is not the heading) reads as before.
// After the tenth end marker a file may hold settings the fixed layout has
// no place for, under a marker line; names this program does not know are
// passed over, so a file of a later version still reads.
TEST(Getfile, SettingsAfterTheLastEndMarkerOfNamesNotKnownAreIgnored) {
  const std::string text = slurp(EXAMPLE);
  harness::start("");
  load(text);
  const Workspace plain = ws;
  const size_t end = text.rfind("\x1a");
  for (const std::string trailer : {"settings\r\nfuture,1\r\nlater,a b\r\n", "settings\r\n", "settings\r\nx\r\n"}) {
    harness::start("");
    initialize();
    load(text.substr(0, end) + trailer + text.substr(end));
    EXPECT_TRUE(same_data(plain, ws)) << trailer;
    EXPECT_EQ(datafile_text(), datafile_text(plain)) << trailer;
  }
}

// A log axis is a setting of the trailer: written only while an axis is
// log, read back, and a value the writer never writes is refused.
TEST(Getfile, LogAxesAreKeptInTheTrailer) {
  harness::start("");
  load(slurp(EXAMPLE));
  const std::string plain = datafile_text();
  EXPECT_EQ(plain.find("settings"), std::string::npos);
  const struct {
    AxisScale x, y;
    const char* trailer;
  } cases[] = {
      {AxisScale::Linear, AxisScale::Log, "e , e\r\nsettings\r\ny-scale,log\r\n\x1a\r\n"},
      {AxisScale::Log, AxisScale::Linear, "e , e\r\nsettings\r\nx-scale,log\r\n\x1a\r\n"},
      {AxisScale::Log, AxisScale::Log, "e , e\r\nsettings\r\nx-scale,log\r\ny-scale,log\r\n\x1a\r\n"},
  };
  for (const auto& c : cases) {
    ws.xscale = c.x;
    ws.yscale = c.y;
    const std::string text = datafile_text();
    ASSERT_GE(text.size(), std::strlen(c.trailer));
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.trailer)), c.trailer);
    EXPECT_EQ(text.substr(0, plain.size() - 3), plain.substr(0, plain.size() - 3));  // all before as it was
    initialize();
    load(text);
    EXPECT_EQ(ws.xscale, c.x) << c.trailer;
    EXPECT_EQ(ws.yscale, c.y) << c.trailer;
  }
  ws.xscale = ws.yscale = AxisScale::Linear;
  EXPECT_EQ(datafile_text(), plain);
  const size_t end = plain.rfind("\x1a");
  harness::start("x");  // the key that the message of the broken file waits for
  initialize();
  const Workspace before = ws;
  load(plain.substr(0, end) + "settings\r\ny-scale,logarithmic\r\n" + plain.substr(end));
  EXPECT_NE(harness::screen().find("'logarithmic' is no value of y-scale"), std::string::npos) << harness::screen();
  EXPECT_EQ(ws.yscale, AxisScale::Linear);
  EXPECT_TRUE(same_data(before, ws));  // a broken file changes nothing
}

TEST(Getfile, AnEmptyTitleLineIsAnEmptyTitle) {
  std::string text = slurp(EXAMPLE);
  harness::start("");
  load(text.substr(text.find("\r\n")));  // the example without "Sample run"
  EXPECT_STREQ(ws.title, "");
  EXPECT_EQ(ws.xmax, 100);
  EXPECT_STREQ(ws.xlabel, "time (s)");
  EXPECT_EQ(ws.nxy(0), 3);

  harness::start("");
  load("\r\n\r\n" + text);
  EXPECT_STREQ(ws.title, "Sample run");
  EXPECT_EQ(ws.nxy(0), 3);

  // the same with line feeds alone
  std::string lf = text.substr(text.find("\r\n"));
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
  harness::start("");
  load(lf);
  EXPECT_STREQ(ws.title, "");
  EXPECT_STREQ(ws.xlabel, "time (s)");
  EXPECT_EQ(ws.nxy(0), 3);
  EXPECT_EQ(ws.x(3, 0), 3.5);
}

// A title line with commas or semicolons, as a hand edit or another program
// writes it, is the whole title when line 2 is the fixed heading: each
// separator and the blanks behind it become one blank, as the writer stores
// such a title. A title that shares line 1 with the heading stays a field.
TEST(Getfile, ATitleLineWithSeparatorsIsOneTitle) {
  struct Case {
    std::string line1, title;
  } cases[] = {
      {"Cooling, of a cup of tea", "Cooling of a cup of tea"},
      {"a;b,c", "a b c"},
      {"tea,", "tea "},
  };
  for (const Case& c : cases) {
    for (const bool cr : {false, true}) {
      harness::start("");
      const std::string text = header(c.line1) + sets("1 , 2\ne , e\n");
      load(cr ? crlf(text) : text);
      EXPECT_STREQ(ws.title, c.title.c_str()) << c.line1 << (cr ? " CRLF" : " LF");
      EXPECT_EQ(ws.xmax, 100) << c.line1;
      EXPECT_STREQ(ws.xlabel, "time (s)") << c.line1;
      expect_later_sets_intact(c.line1);
    }
  }
  std::string joined = header("t");
  joined.replace(joined.find('\n'), 1, ",");
  harness::start("");
  load(joined + sets("1 , 2\ne , e\n"));
  EXPECT_STREQ(ws.title, "t");
  EXPECT_STREQ(ws.xlabel, "time (s)");
}

// The same for the x label above the y heading and for a data set's label,
// whose number is the last field of its line: "run, 1, 2,0" was read as the
// label "run", the number 1 and a point (2, 0) that the file does not hold.
TEST(Getfile, LabelLinesWithSeparatorsAreOneLabel) {
  std::string text = header();
  text.replace(text.find("time (s)"), 8, "time, min");
  harness::start("");
  load(text + sets("1 , 2\ne , e\n"));
  EXPECT_STREQ(ws.xlabel, "time min");
  EXPECT_EQ(ws.ymax, 50);

  struct Case {
    std::string line, label;
  } cases[] = {
      {"run, 1, 2,0", "run 1 2"},
      {"measured; 2026,0", "measured 2026"},
      {"first,0;", "first"},  // a separator after the number
      {"first,0 , ", "first"},
  };
  for (const Case& c : cases) {
    harness::start("");
    load(crlf(header() + c.line + "\n1 , 2\ne , e\n" + sets("").substr(8)));
    EXPECT_STREQ(ws.plbl[0], c.label.c_str()) << c.line;
    ASSERT_EQ(ws.nxy(0), 1) << c.line;
    EXPECT_EQ(ws.y(1, 0), 2) << c.line;
    expect_later_sets_intact(c.line);
  }
}

// Texts of 0 to 49 screen cells are kept whole; a longer one keeps 49 cells
// (never half a character, a wide one taking two) and the rest up to its
// terminator is skipped, so nothing shifts.
TEST(Getfile, TextsKeep49CellsAndNothingShifts) {
  const std::string cjk = "\xe6\xb8\xa9\xe5\xba\xa6";  // two wide characters of three bytes
  const struct {
    std::string written, read;
  } cases[] = {
      {std::string(49, 'A'), std::string(49, 'A')},
      {std::string(49, 'A') + "BC", std::string(49, 'A')},
      {std::string(300, 'A'), std::string(49, 'A')},
      {std::string(45, 'A') + cjk, std::string(45, 'A') + cjk},
      {std::string(46, 'A') + cjk, std::string(46, 'A') + "\xe6\xb8\xa9"},
      {std::string(47, 'A') + cjk, std::string(47, 'A') + "\xe6\xb8\xa9"},
      {std::string(48, 'A') + cjk, std::string(48, 'A')},
  };
  for (const auto& c : cases) {
    harness::start("");
    load(crlf(header(c.written) + sets("1 , 2\ne , e\n", c.written)));
    EXPECT_EQ(ws.title, c.read) << c.written.size();
    EXPECT_EQ(ws.plbl[0], c.read) << c.written.size();
    EXPECT_EQ(ws.nxy(0), 1) << c.written.size();
    EXPECT_EQ(ws.xmax, 100) << c.written.size();
    expect_later_sets_intact(std::to_string(c.written.size()) + " bytes");
  }
}

// C0 control characters and DEL of a text from a file are stored as "?",
// whichever text they are in: none reaches the terminal or the plotter as a
// command. A C1 character the screen shows as a replacement character stays.
TEST(Getfile, ControlCharactersOfTextsAreStoredAsQuestionMarks) {
  const std::string hostile =
      "T\x1b[2Ji\x03tl\x7f"
      "e\xc2\x9b"
      "7m";
  std::string head = header(hostile);
  for (const char* label : {"time (s)", "height (m)"}) head.replace(head.find(label), std::strlen(label), hostile);
  harness::start("");
  load(crlf(head + sets("1 , 2\ne , e\n", hostile)));
  for (const char* text : {ws.title, ws.xlabel, ws.ylabel, ws.plbl[0]})
    EXPECT_STREQ(text,
                 "T?[2Ji?tl?e\xc2\x9b"
                 "7m");
  EXPECT_EQ(ws.nxy(0), 1);
}

}  // namespace

namespace {

const std::string REFUSED = std::string(XY_SOURCE_DIR) + "/tests/fixtures/refused/";

// getfile of a file that is refused: the message names the line and why,
// a key is read, and the workspace (the name included) is byte for byte the
// one before, as its data file shows.
void expect_refused(const std::string& path, const std::string& why) {
  harness::start("x");
  initialize();
  getfile(EXAMPLE.c_str());
  support::xat(ws, 1, 0) = 9.5f;
  const std::string file_before = datafile_text();
  Workspace before;
  before = ws;
  clearwindow();
  getfile(path.c_str());
  EXPECT_TRUE(support::identical(before, ws)) << path;
  EXPECT_EQ(datafile_text(), file_before) << path;
  EXPECT_EQ(harness::row(3), "file not read!!!") << path;
  EXPECT_EQ(harness::row(4), why) << path;
  EXPECT_EQ(harness::keys_left(), 0u) << path;
}

TEST(Refusal, WhatIsNoDataFileOrTableLeavesTheWorkspace) {
  const std::pair<const char*, const char*> cases[] = {
      {"prose.txt", "line 1: 'Dear reader' is not a number"},
      {"binary.png", "not text"},
      {"ragged.csv", "line 4: 3 cells where line 1 has 2"},
      {"text_in_body.csv", "line 4: 'time (min)' is not a number"},
      {"missing_field.dat", "line 4: 'time (s)' is not a number"},
      {"cut.dat", "ends before data set 3's end marker"},
  };
  for (const auto& [file, why] : cases) expect_refused(REFUSED + file, why);
}

// The layout of a data file, field by field: a number field holds one
// finite number as a whole, an integer field a number.
TEST(Refusal, FieldsThatBreakTheLayout) {
  const std::pair<std::string, std::string> cases[] = {
      {header() + sets("1 2\n5\ne , e\n"), "line 12: '1 2' is not a number"},
      {header() + sets("1 , 2\n12abc , 1\ne , e\n"), "line 13: '12abc' is not a number"},
      {header() + sets("1e309 , 1\ne , e\n"), "line 12: '1e309' is beyond the double range"},
      {header() + sets("1 , -inf\ne , e\n"), "line 12: '-inf' is beyond the double range"},
      {header() + sets("nan , 1\ne , e\n"), "line 12: 'nan' is not a number"},
      {header("t", "abc , 100") + sets("e , e\n"), "line 3: 'abc' is not a number"},
      {header("t", "0 , 100", "0 , 0x10") + sets("e , e\n"), "line 6: '0x10' is not a number"},
      {header() + sets("e , e\n").substr(0, 40), "ends before data set 2's end marker"},
      {header().substr(0, header().size() - 6), "ends before data set 0's end marker"},
      {"", "the file is empty"},
      {"\r\n  \r\n", "the file is empty"},
      {"Only a title", "holds no rows of numbers"},
      {"x,y\n1,2\n\"3,4\n", "line 3: a quote is not closed"},
  };
  const std::string path = harness::temp_dir() + "/broken.dat";
  for (const auto& [text, why] : cases) {
    spit(path, crlf(text));
    expect_refused(path, why);
  }
}

// A refusal says what the reader that judged the file found, in a file in
// Latin-1 or with control characters as in any other; a line longer than
// the read is said to be.
TEST(Refusal, TheReaderSaysWhichLineAndWhy) {
  const std::string window(table::WINDOW, '1');
  const std::string bound = table::WINDOW_TEXT;
  const std::pair<std::string, std::string> cases[] = {
      {"Temp \xb0"
       "C,val\n1,2\n3\n",
       "line 3: 1 cell where line 1 has 2"},
      {"Zeit;Temp \xb0"
       "C\n1;2,5\nzwei;3\n",
       "line 3: 'zwei' is not a number"},
      {"x,y\n1,2\n3,5 \xb5s\n", "line 3: '5 \xc2\xb5s' is not a number"},
      {"x,y\n1,2\x07\n", "line 2: '2?' is not a number"},
      {"x,y\n1,\x1b[31m2\n3\n", "line 2: '?[31m2' is not a number"},
      {"x\x01y,z\n1,2\n3\n", "line 3: 1 cell where line 1 has 2"},
      {crlf(header("t", "0 , 1\a00") + sets("e , e\n")), "line 3: '1?00' is not a number"},
      {crlf(header("Temp \xb0"
                   "C",
                   "0 , abc") +
            sets("e , e\n")),
       "line 3: 'abc' is not a number"},
      {crlf(header() + sets("1 , 2\n\x1b"
                            "3 , 4\ne , e\n")),
       "line 13: '?3' is not a number"},
      {std::string(window.size() + 5, 'a') + ",b\n1,2\n", "line 1 is longer than " + bound},
      {window + window, "line 1 is longer than " + bound},
      {"x,y\n" + window + "\n", "line 2 runs on past the first " + bound},
  };
  const std::string path = harness::temp_dir() + "/refused";
  for (const auto& [text, why] : cases) {
    spit(path, text);
    expect_refused(path, why);
  }
}

// A cut anywhere before the last end marker refuses the file; a cut after it
// loses nothing.
TEST(Refusal, EveryCutBeforeTheTenthEndMarker) {
  const std::string full = slurp(EXAMPLE);
  const size_t last = full.rfind("e , e");
  ASSERT_NE(last, std::string::npos);
  initialize();
  ASSERT_EQ(loadfile(EXAMPLE.c_str()), nullptr);
  const std::string want = datafile_text();
  const std::string path = harness::temp_dir() + "/cut.dat";
  for (size_t cut = 0; cut < full.size(); ++cut) {
    spit(path, full.substr(0, cut));
    initialize();
    Workspace before;
    before = ws;
    const char* why = loadfile(path.c_str());
    if (cut <= last) {
      EXPECT_NE(why, nullptr) << "cut at " << cut;
      EXPECT_TRUE(support::identical(before, ws)) << "cut at " << cut;
    } else {
      EXPECT_EQ(why, nullptr) << "cut at " << cut << ": " << why;
      EXPECT_EQ(datafile_text(), want) << "cut at " << cut;
    }
  }
}

// Reads end: a file of 20 GB (a hole after a data file's start) and a data
// set whose end marker lies beyond the read window are refused after one
// bounded read.
TEST(Refusal, HugeFilesAreRefusedAfterABoundedRead) {
  const std::string dir = harness::temp_dir();
  const std::string sparse = dir + "/sparse.dat";
  spit(sparse, crlf(header() + "first,0\n1 , 2\n"));
  ASSERT_EQ(truncate(sparse.c_str(), 20'000'000'000), 0);
  initialize();
  const char* why = loadfile(sparse.c_str());
  EXPECT_STREQ(why ? why : "loaded", "not text");

  std::string endless = header() + "first,0\n";
  while (endless.size() < table::WINDOW + 100) endless += "1.25 , 2.5\n";
  spit(dir + "/endless.dat", crlf(endless + "e , e\n" + sets("e , e\n").substr(14)));
  why = loadfile((dir + "/endless.dat").c_str());
  EXPECT_STREQ(why ? why : "loaded", "no end marker in its first 64 MiB");
}

// A table larger than the read window: its first rows up to the limit, and
// the message says that only the start was read.
TEST(Refusal, AHugeTableGivesItsFirstRows) {
  const std::string path = harness::temp_dir() + "/big.csv";
  std::string text = "x,y\n";
  for (int i = 0; text.size() < table::WINDOW + 4096; ++i)
    text += std::to_string(i) + "," + std::to_string(i % 7) + ".5\n";
  spit(path, text);
  Workspace w{};
  initialize(w);
  const Loaded got = readfile(path.c_str(), w);
  ASSERT_TRUE(got.ok) << got.message;
  // The rows counted are those of the window, and said to be.
  const auto window_end = text.begin() + static_cast<std::ptrdiff_t>(table::WINDOW);
  const std::string rows = std::to_string(std::count(text.begin(), window_end, '\n') - 1);
  EXPECT_EQ(got.message,
            "big.csv: 1 data set; the first 100000 rows read; the file is read only to its first 64 MiB (" + rows +
                " rows there)");
  ASSERT_EQ(w.nxy(0), MAXPTS);
  EXPECT_EQ(w.x(MAXPTS, 0), MAXPTS - 1);
  EXPECT_EQ(w.y(MAXPTS, 0), (MAXPTS - 1) % 7 + 0.5);
}

}  // namespace
