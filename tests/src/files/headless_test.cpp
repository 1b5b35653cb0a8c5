// The headless outputs and inputs of the real binary on devices, FIFOs and
// limits: every write lands where it was meant, nothing hangs, and every
// failure is one line on standard error and a non-zero status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "support/child.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using files::entries;
using files::slurp;
using files::spit;

const std::string SAMPLE = std::string(XY_SOURCE_DIR) + "/tests/fixtures/data/sample_run.dat";

// Each test works in a fresh directory; output.txt outside it gets what the
// binary says.
class Headless : public files::InFreshDirectory {
 protected:
  void SetUp() override {
    InFreshDirectory::SetUp();
    said_ = harness::temp_dir() + "/output.txt";
  }

  // Runs the binary with the arguments; its exit status, and what it said
  // in said().
  int run(const std::string& args) {
    const int status = std::system((std::string(XY_BINARY) + " " + args + " </dev/null >" + said_ + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string said() const { return slurp(said_); }

  std::string said_;
};

TEST_F(Headless, HpglReachesAFifoWithAReader) {
  ASSERT_EQ(mkfifo("plotter", 0644), 0);
  const int reader = open("plotter", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(run("--hpgl plotter " + SAMPLE), 0) << said();
  char got[8] = {};
  EXPECT_EQ(read(reader, got, 7), 7);
  EXPECT_STREQ(got, "in;sp1;");
  close(reader);
  EXPECT_EQ(entries("."), std::set<std::string>{"plotter"});
}

// Standard output redirected into a file: the plot goes into that file.
TEST_F(Headless, HpglGoesToStandardOutput) {
  EXPECT_EQ(run("--hpgl /dev/stdout " + SAMPLE), 0);
  EXPECT_EQ(said().rfind("in;sp1;ps4;", 0), 0u) << said();
  EXPECT_EQ(said().substr(said().size() - 6), "pu;sp;");
  EXPECT_TRUE(entries(".").empty());
}

TEST_F(Headless, DevicesStayDevices) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for mknod";
  ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod("full", S_IFCHR | 0666, makedev(1, 7)), 0);
  EXPECT_EQ(run("--png null --hpgl null " + SAMPLE), 0) << said();
  EXPECT_EQ(run("--hpgl full " + SAMPLE), 1);
  EXPECT_EQ(said(), "xydraw: cannot write full: No space left on device\n");
  EXPECT_EQ(run("--png full " + SAMPLE), 1);
  EXPECT_EQ(said(), "xydraw: cannot write full: No space left on device\n");
  struct stat st;
  for (const char* name : {"null", "full"}) EXPECT_TRUE(stat(name, &st) == 0 && S_ISCHR(st.st_mode)) << name;
  EXPECT_EQ((std::set<std::string>{"full", "null"}), entries("."));
}

// Under a file size limit the program is not killed by SIGXFSZ: the write
// fails, the earlier file stays, and no temporary is left.
TEST_F(Headless, AFileSizeLimitIsAReportedFailure) {
  spit("plot.hpgl", "earlier");
  const std::string report = child::report([this] {
    rlimit fsize{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) return std::string("no limit");
    return std::to_string(run("--hpgl plot.hpgl " + SAMPLE));
  });
  EXPECT_EQ(report, "1");
  EXPECT_EQ(said(), "xydraw: cannot write plot.hpgl: File too large\n");
  EXPECT_EQ(slurp("plot.hpgl"), "earlier");
  EXPECT_EQ(entries("."), std::set<std::string>{"plot.hpgl"});
}

// Inputs that are no regular files are refused at once.
TEST_F(Headless, InputsThatAreNoFilesAreRefused) {
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"--hpgl p.hpgl fifo", "xydraw: cannot open fifo: not a regular file\n"},
      {"--hpgl p.hpgl /dev/zero", "xydraw: cannot open /dev/zero: not a regular file\n"},
      {"--keys /dev/zero", "xydraw: cannot read the key script /dev/zero: not a regular file\n"},
      {"--keys fifo", "xydraw: cannot read the key script fifo: not a regular file\n"},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_NE(run(args), 0) << args;
    EXPECT_EQ(said(), message) << args;
  }
  EXPECT_EQ(entries("."), std::set<std::string>{"fifo"});
}

}  // namespace

namespace {

class HeadlessTable : public Headless {};

// A table on the command line: what was read goes to standard error; a
// refused file is named with why; --csv exports the data sets.
TEST_F(HeadlessTable, TablesSayWhatWasReadAndCsvExports) {
  spit("run.csv", "t,v\n0,1\n1,NA\n2,3\n");
  EXPECT_EQ(run("--hpgl plot.hpgl run.csv"), 0);
  EXPECT_EQ(said(), "xydraw: run.csv: 3 rows, 1 data set; 1 cell NA left out\n");
  spit("bad.csv", "t,v\n0,1\n1,x\n");
  EXPECT_EQ(run("--hpgl plot.hpgl bad.csv"), 1);
  EXPECT_EQ(said(), "xydraw: cannot read bad.csv: line 3: 'x' is not a number\n");
  EXPECT_EQ(run("--csv out.csv " + SAMPLE), 0) << said();
  EXPECT_EQ(said(), "");
  EXPECT_EQ(slurp("out.csv"), "set,label,x,y\r\n0,drop test,1,2.5\r\n0,drop test,2,4.75\r\n0,drop test,3.5,7.125\r\n");
  EXPECT_EQ(run("--csv nodir/out.csv " + SAMPLE), 1);
  EXPECT_EQ(said(), "xydraw: cannot write nodir/out.csv: No such file or directory\n");
}

}  // namespace

namespace {

class StandardStreams : public Headless {
 protected:
  // Runs the binary with input as standard input; its status, with standard
  // output in out() and standard error in said().
  int pipe(const std::string& args, const std::string& input) {
    const std::string cmd = std::string(XY_BINARY) + " " + args + " <" + input + " >" + out_ + " 2>" + said_;
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string out() const { return slurp(out_); }

  std::string out_ = harness::temp_dir() + "/stdout.bin";
};

const std::string R_TABLES = std::string(XY_SOURCE_DIR) + "/tests/fixtures/tables/r/";

// - reads a table or a data file from standard input, and - as an output
// writes it to standard output, which gets nothing else.
TEST_F(StandardStreams, DashIsStandardInputAndOutput) {
  const std::string cars = R_TABLES + "cars.csv";
  EXPECT_EQ(pipe("--png - -", cars), 0) << said();
  const std::string png = out();
  EXPECT_TRUE(png.rfind(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80\0\0\x01\xe0", 24), 0) == 0);
  EXPECT_TRUE(png.size() > 1000 && png.substr(png.size() - 8, 4) == "IEND");
  EXPECT_EQ(said(), "xydraw: standard input: 50 rows, 1 data set\n");
  EXPECT_EQ(pipe("--png - -", "/dev/null"), 1);
  EXPECT_EQ(said(), "xydraw: cannot read standard input: the file is empty\n");
  EXPECT_EQ(pipe("--csv - -", cars), 0) << said();
  EXPECT_EQ(out().rfind("set,label,x,y\r\n0,dist,4,2\r\n0,dist,4,10\r\n", 0), 0u) << out();
  const std::string table = out();
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 51);
  EXPECT_EQ(pipe("--svg - " + SAMPLE, "/dev/null"), 0) << said();
  EXPECT_EQ(out().rfind("<?xml", 0), 0u);
  EXPECT_EQ(said(), "");
  EXPECT_EQ(pipe("--hpgl - -", SAMPLE), 0) << said();
  EXPECT_EQ(out().rfind("in;sp1;", 0), 0u);
  EXPECT_TRUE(entries(".").empty());
}

// An output to - goes where standard output stands, in its mode: after what
// a >> file holds, between the lines written before and after it.
TEST_F(StandardStreams, DashWritesWhereStandardOutputStands) {
  const std::string expected = "set,label,x,y\r\n0,drop test,1,2.5\r\n0,drop test,2,4.75\r\n0,drop test,3.5,7.125\r\n";
  spit("log.txt", "keep me\n");
  const std::string bin = std::string(XY_BINARY) + " --csv - " + SAMPLE;
  ASSERT_EQ(std::system((bin + " >>log.txt").c_str()), 0);
  EXPECT_EQ(slurp("log.txt"), "keep me\n" + expected);
  ASSERT_EQ(std::system(("(echo header; " + bin + "; echo footer) >both.txt").c_str()), 0);
  EXPECT_EQ(slurp("both.txt"), "header\n" + expected + "footer\n");
}

TEST_F(StandardStreams, ColumnsAreChosenForEveryOutput) {
  const std::string longley = R_TABLES + "longley.csv";
  for (const char* columns : {"Year,Employed", "6,7"}) {
    EXPECT_EQ(pipe(std::string("--columns ") + columns + " --csv - " + longley, "/dev/null"), 0) << said();
    EXPECT_EQ(out().rfind("set,label,x,y\r\n0,Employed,1947,60.323\r\n0,Employed,1948,61.122\r\n", 0), 0u) << out();
    EXPECT_EQ(said(), "xydraw: longley.csv: 16 rows, 1 data set\n");
  }
  EXPECT_EQ(pipe("--columns Year,GNP --fit poly:1 --set 0 " + longley, "/dev/null"), 0) << said();
  EXPECT_NE(out().find("\"coefficients\""), std::string::npos) << out();
}

TEST_F(StandardStreams, MisuseIsOneLineAndAStatus) {
  const std::pair<std::string, std::string> cases[] = {
      {"--png - --svg - x", "xydraw: one output only can go to standard output (-)\n"},
      {"--fit poly:1 --set 0 --csv - x",
       "xydraw: one output only can go to standard output (-), where --fit writes its report\n"},
      {"--columns a,,b --png p.png x", "xydraw: --columns takes X,Y1,... (x and at most 10 data columns), not a,,b\n"},
      {"--columns 1,2,3,4,5,6,7,8,9,10,11,12 --png p.png x",
       "xydraw: --columns takes X,Y1,... (x and at most 10 data columns), not 1,2,3,4,5,6,7,8,9,10,11,12\n"},
      {"-", "xydraw: the data file - (standard input) is for the headless outputs only\n"},
      {"--columns Year,Nothing --png p.png " + R_TABLES + "longley.csv",
       "xydraw: cannot read " + R_TABLES + "longley.csv: no column 'Nothing'\n"},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_NE(pipe(args, "/dev/null"), 0) << args;
    EXPECT_EQ(said(), message) << args;
    EXPECT_EQ(out(), "") << args;
  }
  EXPECT_TRUE(entries(".").empty());
}

}  // namespace
