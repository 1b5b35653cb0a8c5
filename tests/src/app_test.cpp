// The command line of the real binary: options, key scripts, errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/harness.h"

namespace {

struct Result {
  // The exit code passed on by the shell that popen starts, or -1 when that shell did not exit
  // normally.
  int status;
  std::string out;  // standard output and standard error
};

// The shell splits args into words, so a path with blanks or shell characters in it would come
// apart. Input is /dev/null and both outputs go to the pipe, so the binary has no terminal on its
// standard streams and a read of its input ends at once.
Result run(const std::string& args) {
  std::string command = std::string(XY_BINARY) + " " + args + " 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // This comes after the loop has read to the end of the output, since closing the pipe earlier
  // could stop a program that is still writing. pclose waits for the shell and gives a wait
  // status, not yet an exit code.
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The path is the same for each call with one directory, so a test's second script goes where its
// first one was, and the script is one more file when the directory's entries are counted.
std::string write_keys(const std::string& dir, const std::string& keys) {
  std::string path = dir + "/keys";
  files::spit(path, keys);
  return path;
}

TEST(CommandLine, HelpAndVersion) {
  Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(help.out.rfind("Usage: xydraw", 0), 0u);
  Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "xydraw 3.0.0\n");
}

TEST(CommandLine, ErrorsAreOneLineAndNonZero) {
  const char* cases[] = {"--bogus", "--keys", "--graphics nope x.dat", "--keys /no/such/script"};
  for (const char* args : cases) {
    Result r = run(args);
    EXPECT_NE(r.status, 0) << args;
    // When the first line feed is also the last character, there is exactly one line. Empty output
    // would pass as well, with npos on both sides because 0 - 1 wraps around; the prefix check
    // that follows rules it out.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << args << ": " << r.out;
    EXPECT_EQ(r.out.rfind("xydraw: ", 0), 0u) << r.out;
  }
}

// Sizes that cannot be drawn, or asked of outputs that have none, and axes
// that are none.
TEST(CommandLine, SizesAndLogAxesAreChecked) {
  const std::string sample = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";
  const std::pair<std::string, const char*> cases[] = {
      {"--size 640 --png p.png " + sample, "--size takes WxH"},
      {"--size 0x480 --png p.png " + sample, "--size takes WxH"},
      {"--size 8.5cmx480 --svg p.svg " + sample, "--size takes WxH"},
      {"--size 8.5furlongx6cm --svg p.svg " + sample, "--size takes WxH"},
      {"--size 8.5cmx6.4cm --png p.png " + sample, "the size of a PNG is in pixels"},
      {"--size 640.5x480 --png p.png " + sample, "whole pixels"},
      {"--size 9000x480 --png p.png " + sample, "at most 8192"},
      {"--size 640x480 --hpgl p.hpgl " + sample, "--size goes with --png, --svg or --pdf"},
      {"--font-size 8 --png p.png " + sample, "--font-size and --line-width go with --svg or --pdf"},
      {"--line-width -1 --pdf p.pdf " + sample, "--line-width takes a size in points"},
      {"--font-size 8pt --pdf p.pdf " + sample, "--font-size takes a size in points"},
      {"--log z --png p.png " + sample, "--log takes x, y or xy, not z"},
      {"--log xyz --png p.png " + sample, "--log takes x, y or xy, not xyz"},
  };
  for (const auto& [args, text] : cases) {
    Result r = run(args);
    // Status 2 stands for a command line that is refused, while HeadlessFailuresAreReported
    // expects 1 for files that cannot be read, written or plotted.
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find(text), std::string::npos) << args << ": " << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
}

TEST(CommandLine, WithoutTerminalOrScriptItSaysSo) {
  Result r = run("");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("needs a terminal"), std::string::npos) << r.out;
}

TEST(CommandLine, KeyScriptRunsTheProgramAndWritesTheScreen) {
  std::string dir = harness::temp_dir();
  Result r = run("--keys " + write_keys(dir, "<C-c>f") + " --screen " + dir + "/screen.txt");
  EXPECT_EQ(r.status, 3);  // the script ended inside the information screen
  EXPECT_NE(r.out.find("key script ended"), std::string::npos);
  std::string screen = files::slurp(dir + "/screen.txt");
  EXPECT_NE(screen.find("version 3.0"), std::string::npos) << screen;
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);

  // This script leaves the program by itself, hence 0 and no message, where the one above ran out
  // of keys and gave 3.
  r = run("--keys " + write_keys(dir, "<C-c>en"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(CommandLine, KeyScriptNotationErrorIsReported) {
  std::string dir = harness::temp_dir();
  Result r = run("--keys " + write_keys(dir, "ab<Bogus>"));
  EXPECT_EQ(r.status, 2);
  // Offsets count from 0: a and b stand at 0 and 1, so the unknown name begins at 2.
  EXPECT_NE(r.out.find("offset 2"), std::string::npos) << r.out;
}

const std::string SAMPLE = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";

// Compares the eight bytes of the PNG signature only; a picture cut short after them would still
// pass.
bool is_png(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

TEST(CommandLine, HeadlessOutputsOfADataFile) {
  std::string dir = harness::temp_dir();
  Result r = run("--png " + dir + "/plot.png --hpgl " + dir + "/plot.hpgl " + SAMPLE);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(is_png(files::slurp(dir + "/plot.png")));
  std::string hpgl = files::slurp(dir + "/plot.hpgl");
  EXPECT_EQ(hpgl.rfind("in;sp1;ps4;", 0), 0u);
  EXPECT_NE(hpgl.find("lb measured"), std::string::npos);
}

// The points of an SVG path of moves, lines, h and v steps: M absolute, the
// rest relative, as the writer gives them.
std::vector<std::pair<double, double>> path_points(const std::string& d) {
  // Follows the pen and keeps each point it reaches: "M10 20l5 0 5 5h3v-2" gives (10,20), (15,20),
  // (20,25), (23,25) and (23,23). A command letter stays in force until the next one, so the
  // second pair after l needs no letter.
  std::vector<std::pair<double, double>> out;
  double x = 0, y = 0;
  char cmd = 'M';
  const char* at = d.c_str();
  while (*at) {
    if (std::isalpha(static_cast<unsigned char>(*at))) {
      cmd = *at++;
      continue;
    }
    char* end = nullptr;
    const double a = std::strtod(at, &end);
    // No number starts here, as at a comma or trailing blanks. Stepping over one character keeps
    // the loop from standing still.
    if (end == at) {
      ++at;
      continue;
    }
    at = end;
    if (cmd == 'h' || cmd == 'v') {
      (cmd == 'h' ? x : y) += a;
    } else {
      // The second number of a pair may follow after blanks, which strtod skips, but not after a
      // comma, which it does not.
      const double b = std::strtod(at, &end);
      at = end;
      x = cmd == 'M' ? a : x + a;
      y = cmd == 'M' ? b : y + b;
      if (cmd == 'M') cmd = 'l';
    }
    out.emplace_back(x, y);
  }
  return out;
}

// A fitted parabola's curve in the SVG: its points where the mapping puts
// them, two decimals, not moved to the middles of the raster's pixels.
TEST(CommandLine, AFittedCurvesSvgIsOffThePixelGrid) {
  const std::string dir = harness::temp_dir();
  const Result r = run("--fit poly:2 --set 0 --to 1 --svg " + dir + "/fit.svg " + SAMPLE);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string svg = files::slurp(dir + "/fit.svg");
  std::string longest;
  // The curve is taken to be the longest path in the file. The blank before d keeps an id
  // attribute from matching, and the 4 added below skips the blank, d, = and the quote.
  for (size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
    const size_t from = at + 4, to = svg.find('"', from);
    if (to - from > longest.size()) longest = svg.substr(from, to - from);
  }
  const std::vector<std::pair<double, double>> pts = path_points(longest);
  ASSERT_GE(pts.size(), 90u) << longest.substr(0, 200);  // the curve's 100 points, less those beyond the frame
  int on_grid = 0;
  // With two decimals only a fraction of .50 counts as a middle: 12.50 is 0 away from it, 12.49
  // and 12.51 are 0.01 away. The tolerance takes up the rounding of binary fractions.
  const auto middle = [](double v) { return std::fabs(v - std::floor(v) - 0.5) < 0.005; };
  for (const auto& [x, y] : pts) on_grid += middle(x) && middle(y);
  // A few points may fall on a middle by chance, so fewer than a tenth are allowed: of 95 points
  // at most 8, as 95 / 10 is 9.
  EXPECT_LT(on_grid, static_cast<int>(pts.size()) / 10) << longest.substr(0, 200);
}

TEST(CommandLine, HeadlessFailuresAreReported) {
  std::string dir = harness::temp_dir();
  const std::pair<std::string, const char*> cases[] = {
      {"--png " + dir + "/p.png " + dir + "/missing.dat", "missing.dat: No such file"},
      {"--hpgl " + dir + "/out.hpgl " + dir, "not a regular file"},  // a directory is no data file
      {"--hpgl " + dir + "/nodir/p.hpgl " + SAMPLE, "cannot write"},
      {"--png " + dir + "/nodir/p.png " + SAMPLE, "cannot write"},
  };
  for (const auto& [args, text] : cases) {
    Result r = run(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.out.find(text), std::string::npos) << args << ": " << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
  std::string flat = files::slurp(SAMPLE);  // with equal x limits
  // The 6 is the length of the text sought. If the sample no longer holds that text, find gives
  // npos and replace throws, so the test fails here instead of plotting unchanged limits.
  flat.replace(flat.find("0 , 60"), 6, "5 , 5");
  files::spit(dir + "/flat.dat", flat);
  Result r = run("--png " + dir + "/p.png " + dir + "/flat.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "xydraw: x axis limits are equal: nothing to plot\n");
}

TEST(CommandLine, OptionsMayFollowTheDataFile) {
  std::string dir = harness::temp_dir();
  Result r = run(SAMPLE + " --keys " + write_keys(dir, "f") + " --screen " + dir + "/screen.txt");
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(files::slurp(dir + "/screen.txt").find("version 3.0"), std::string::npos);
  // The test makes no such file; the error naming it shows that the word after -- was taken as the
  // data file.
  r = run("--hpgl " + dir + "/p.hpgl -- " + dir + "/--odd.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("cannot open " + dir + "/--odd.dat"), std::string::npos) << r.out;
}

TEST(CommandLine, ASecondDataFileIsAnErrorWithTheUsage) {
  Result r = run(SAMPLE + " " + SAMPLE);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("one data file only"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Usage: xydraw [OPTION]... [DATAFILE]"), std::string::npos) << r.out;
}

TEST(CommandLine, KeyScriptSavesEveryPreview) {
  std::string dir = harness::temp_dir();
  Result r = run("--keys " + write_keys(dir, "vxvx<Esc>n") + " --png " + dir + "/view-%d.png " + SAMPLE);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(is_png(files::slurp(dir + "/view-1.png")));
  EXPECT_TRUE(is_png(files::slurp(dir + "/view-2.png")));
  // An exact count, so a third picture or a leftover file would fail the test too.
  EXPECT_EQ(files::entries(dir).size(), 3u);  // the script and two pictures
}

// --log puts a table's legend for the log axes, in the program as in the
// headless outputs: the preview of the first view is the --png picture.
TEST(CommandLine, LogAxesPlaceATableLegendAlike) {
  std::string dir = harness::temp_dir();
  std::string table = "x,growth,decay\n";
  // Both columns stay above 0, as a log axis needs: growth runs from 1 to about 15800, decay from
  // 100 down to about 0.07, which the six decimals of to_string still hold.
  for (int i = 0; i < 30; ++i)
    table += std::to_string(i) + "," + std::to_string(std::exp(i / 3.0)) + "," +
             std::to_string(100 * std::exp(-i / 4.0)) + "\n";
  files::spit(dir + "/g.csv", table);
  Result r = run("--log y --png " + dir + "/headless.png " + dir + "/g.csv");
  ASSERT_EQ(r.status, 0) << r.out;
  r = run("--keys " + write_keys(dir, " v<Esc>en") + " --log y --png " + dir + "/view-%d.png " + dir + "/g.csv");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string view = files::slurp(dir + "/view-1.png");
  // Checked first because two empty files would also be equal.
  EXPECT_TRUE(is_png(view));
  // A plain comparison inside EXPECT_TRUE keeps the bytes of both pictures out of a failure
  // message, where EXPECT_EQ would print them.
  EXPECT_TRUE(view == files::slurp(dir + "/headless.png"));
}

}  // namespace
