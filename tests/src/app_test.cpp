// The command line of the real binary: options, key scripts, errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/files.h"
#include "support/harness.h"

namespace {

struct Result {
  int status;
  std::string out;  // standard output and standard error
};

Result run(const std::string& args) {
  std::string command = std::string(XY_BINARY) + " " + args + " 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string write_keys(const std::string& dir, const std::string& keys) {
  std::string path = dir + "/keys";
  files::spit(path, keys);
  return path;
}

TEST(CommandLine, HelpAndVersion) {
  Result help = run("--help");
  EXPECT_EQ(help.status, 0);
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
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << args << ": " << r.out;
    EXPECT_EQ(r.out.rfind("xydraw: ", 0), 0u) << r.out;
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

  r = run("--keys " + write_keys(dir, "<C-c>en"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(CommandLine, KeyScriptNotationErrorIsReported) {
  std::string dir = harness::temp_dir();
  Result r = run("--keys " + write_keys(dir, "ab<Bogus>"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("offset 2"), std::string::npos) << r.out;
}

const std::string SAMPLE = std::string(XY_SOURCE_DIR) + "/examples/sample.dat";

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
  EXPECT_EQ(files::entries(dir).size(), 3u);  // the script and two pictures
}

}  // namespace
