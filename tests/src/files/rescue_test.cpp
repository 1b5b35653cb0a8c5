// The rescue save: written only when the workspace differs from what was last
// loaded or saved, beside the data file, never over anything, and it reads
// back as the workspace it rescued.
#include "src/files/rescue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/files/datafile.h"
#include "src/undo.h"
#include "src/workspace.h"
#include "support/child.h"
#include "support/files.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using files::entries;
using files::slurp;
using files::spit;

mode_t umask_now() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

const std::string SAMPLE = std::string(XY_SOURCE_DIR) + "/tests/fixtures/data/sample_run.dat";

class Rescue : public files::InFreshDirectory {
 protected:
  void SetUp() override {
    InFreshDirectory::SetUp();
    errors_ = harness::temp_dir() + "/stderr";
    harness::start("");
    initialize();
    rescue::reset();
  }

  // Loads a copy of the sample as name.
  void load(const std::string& name) {
    spit(name, slurp(SAMPLE));
    getfile(name.c_str());
    ASSERT_STREQ(ws.title, "Sample run");
  }

  // What ending by a signal now does: the handler's routine runs in a child
  // whose standard error is kept; returns what it said there.
  std::string terminate(const std::function<void()>& before = [] {}) {
    rescue::prepare();
    const std::string report = child::report([&] {
      const int fd = open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) return std::string("no standard error");
      before();
      rescue::on_termination();
      return std::string();
    });
    EXPECT_EQ(report, "");
    std::string said = slurp(errors_);
    unlink(errors_.c_str());
    return said;
  }

  std::string errors_;
};

TEST_F(Rescue, WithoutAChangeNothingIsWritten) {
  EXPECT_EQ(terminate(), "");  // the workspace the program started with
  load("data.dat");
  EXPECT_EQ(terminate(), "");
  ws.nds = 3;  // the working data set is no part of the file
  EXPECT_EQ(terminate(), "");
  EXPECT_EQ(entries("."), std::set<std::string>{"data.dat"});
}

TEST_F(Rescue, AChangeIsWrittenBesideTheDataFileAndReadsBack) {
  ASSERT_EQ(mkdir("plots", 0755), 0);
  load("plots/data.dat");
  std::strcpy(ws.title, "changed title");
  support::setcount(ws, 0, 2);
  ws.nds = 7;
  const std::string changed = datafile_text();
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to plots/data.dat.save\n");
  EXPECT_EQ(ws.nds, 7) << "preparing the copy leaves the working data set";
  EXPECT_EQ(slurp("plots/data.dat"), slurp(SAMPLE));
  EXPECT_EQ(slurp("plots/data.dat.save"), changed);
  EXPECT_EQ((std::set<std::string>{"data.dat", "data.dat.save"}), entries("plots"));
  harness::start("");
  initialize();
  getfile("plots/data.dat.save");
  EXPECT_STREQ(ws.title, "changed title");
  EXPECT_EQ(ws.nxy(0), 2);
}

TEST_F(Rescue, EarlierRescueFilesAreNeverReplaced) {
  load("data.dat");
  spit("data.dat.save", "first");
  spit("data.dat.save.1", "second");
  ws.legpos[0] = 1.0f;
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to data.dat.save.2\n");
  EXPECT_EQ(slurp("data.dat.save"), "first");
  EXPECT_EQ(slurp("data.dat.save.1"), "second");
  EXPECT_EQ(slurp("data.dat.save.2"), datafile_text());
}

TEST_F(Rescue, WithoutANameTheRescueGoesToTheCurrentDirectory) {
  rescue::prepare();  // the first key: the start is the state changes count from
  ws.xmax = 50;
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to xydraw.save\n");
  EXPECT_EQ(slurp("xydraw.save"), datafile_text());
}

// A rescue copy has the rights of its data file, whatever the umask; without
// a data file it is the user's alone.
TEST_F(Rescue, TheCopyIsAsPrivateAsItsDataFile) {
  const mode_t mask = umask_now();
  for (const mode_t umask_then : {mode_t{022}, mode_t{0}, mode_t{077}}) {
    umask(umask_then);
    for (const mode_t mode : {0600, 0640, 0644, 0400, 0664}) {
      load("data.dat");
      ASSERT_EQ(chmod("data.dat", mode), 0);
      ws.legpos[0] += 1.0f;
      EXPECT_EQ(terminate(), "xydraw: unsaved changes written to data.dat.save\n");
      struct stat copy {};
      ASSERT_EQ(stat("data.dat.save", &copy), 0);
      EXPECT_EQ(copy.st_mode & 0777, mode) << std::oct << mode << " with umask " << umask_then;
      EXPECT_EQ(slurp("data.dat.save"), datafile_text());
      ASSERT_EQ(unlink("data.dat.save"), 0);
      ASSERT_EQ(unlink("data.dat"), 0);
      rescue::reset();
    }
    rescue::prepare();
    ws.xmax = static_cast<int16_t>(ws.xmax + 1);
    EXPECT_EQ(terminate(), "xydraw: unsaved changes written to xydraw.save\n");
    struct stat copy {};
    ASSERT_EQ(stat("xydraw.save", &copy), 0);
    EXPECT_EQ(copy.st_mode & 0777, 0600u) << "with umask " << umask_then;
    ASSERT_EQ(unlink("xydraw.save"), 0);
    rescue::reset();
  }
  umask(mask);
}

// A save makes the saved state the one changes are measured from; a save
// into a FIFO keeps no copy, so it does not.
TEST_F(Rescue, ASaveEndsTheChange) {
  load("data.dat");
  harness::start("saved.dat<Enter>");  // the keys of the save; a fresh workspace
  initialize();
  ws.ymin = -5;
  ASSERT_TRUE(writefile());
  EXPECT_EQ(terminate(), "");
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  harness::start("pipe<Enter>");
  initialize();
  ws.ymin = -6;
  ASSERT_TRUE(writefile());
  close(reader);
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to saved.dat.save\n");
  EXPECT_EQ((std::set<std::string>{"data.dat", "pipe", "saved.dat", "saved.dat.save"}), entries("."));
}

// Undoing a read brings back the workspace of the file before, and the rescue
// copy goes beside that file again; redone, beside the file read.
TEST_F(Rescue, AnUndoneReadTakesTheRescueBackToItsFile) {
  load("first.dat");
  undo::reset(ws);
  std::string second = slurp(SAMPLE);
  second.replace(second.find("Sample run"), 10, "Second run");
  spit("second.dat", second);
  getfile("second.dat");
  ASSERT_STREQ(ws.title, "Second run");
  undo::record(ws, "read of second.dat");
  std::string what;
  ASSERT_TRUE(undo::back(ws, what));
  ws.ymin = -5;
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to first.dat.save\n");
  ws.ymin = 0;
  ASSERT_TRUE(undo::forward(ws, what));
  ws.ymin = -6;
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to second.dat.save\n");
}

// A .csv export holds the data sets only: the changes still count as unsaved.
TEST_F(Rescue, AnExportIsNoSave) {
  load("data.dat");
  harness::start("sets.csv<Enter>");  // the keys of the export; a fresh workspace
  initialize();
  ws.ymin = -5;
  ASSERT_TRUE(writefile());
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to data.dat.save\n");
  EXPECT_EQ((std::set<std::string>{"data.dat", "data.dat.save", "sets.csv"}), entries("."));
}

// Root ignores permission bits, so the child gives up its privileges first.
TEST_F(Rescue, ADirectoryThatTakesNoFileSendsTheRescueToTheCurrentDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to write as another user";
  ASSERT_EQ(mkdir("ro", 0755), 0);
  load("ro/data.dat");
  ASSERT_EQ(chmod("ro", 0555), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  ws.xmin = 1;
  EXPECT_EQ(terminate(child::drop_root), "xydraw: unsaved changes written to xydraw.save\n");
  EXPECT_EQ(entries("ro"), std::set<std::string>{"data.dat"});
  EXPECT_EQ(slurp("xydraw.save"), datafile_text());
  chmod("ro", 0755);
}

// Neither the data file's directory nor the current one takes a file: the
// rescue goes to $HOME, then $TMPDIR, then /tmp, the copy in a shared
// directory readable by the user alone. The child gives up root first.
TEST_F(Rescue, WithoutWritableDirectoriesTheRescueGoesHomeThenToTheTemporaryDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to write as another user";
  for (const char* dir : {"ro", "home", "temp"}) ASSERT_TRUE(mkdir(dir, 0777) == 0 && chmod(dir, 0777) == 0);
  load("ro/data.dat");
  for (const char* dir : {"ro", "."}) ASSERT_EQ(chmod(dir, 0555), 0);
  const std::string home = dir_ + "/home", temp = dir_ + "/temp";
  struct Case {
    const char* closed;  // made read-only before this case
    const char* tmpdir;
    std::string where;
  };
  const Case cases[] = {
      {nullptr, temp.c_str(), home + "/xydraw.save"},
      {"home", temp.c_str(), temp + "/xydraw.save"},
      {"temp", temp.c_str(), "/tmp/xydraw.save"},
      {nullptr, nullptr, "/tmp/xydraw.save"},
  };
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  for (const Case& c : cases) {
    if (c.closed) {
      ASSERT_EQ(chmod(c.closed, 0555), 0);
    }
    setenv("HOME", home.c_str(), 1);
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    ws.xmin = static_cast<int16_t>(ws.xmin + 1);
    const std::string said = terminate(child::drop_root);
    const std::string prefix = "xydraw: unsaved changes written to ";
    ASSERT_EQ(said.rfind(prefix + c.where, 0), 0u) << said;
    const std::string file = said.substr(prefix.size(), said.size() - prefix.size() - 1);
    EXPECT_EQ(slurp(file), datafile_text()) << file;
    struct stat copy {};
    EXPECT_EQ(stat(file.c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 0777, 0600u) << file;
    if (c.where.rfind("/tmp/", 0) == 0) unlink(file.c_str());
  }
  setenv("HOME", saved_home.c_str(), 1);
  unsetenv("TMPDIR");
  EXPECT_EQ(entries("ro"), std::set<std::string>{"data.dat"});
  EXPECT_EQ((std::set<std::string>{"home", "ro", "temp"}), entries("."));
  for (const char* dir : {"ro", ".", "home", "temp"}) chmod(dir, 0755);
}

// The handler formats the workspace itself, through the writer of the data
// file: its copy is the saved file byte for byte, for values at the edges of
// what the writer formats, settings of the trailer and more text than its
// buffer holds.
TEST_F(Rescue, TheCopyIsTheDataFileByteForByte) {
  load("data.dat");
  const double odd[][2] = {{1e-300, 1700000060.5},
                           {0.1, -0.0},
                           {std::nan(""), HUGE_VAL},
                           {-HUGE_VAL, DBL_MAX},
                           {4.9406564584124654e-324, -2.2250738585072014e-308},
                           {3.141592653589793, 1e15},
                           {123456789012345.0, -999999.5}};
  support::setpoints(ws, 0, odd);
  std::vector<std::pair<double, double>> many;
  for (int i = 0; i < 20000; ++i) many.emplace_back(i / 7.0, 1e6 - i * 1e-3);
  support::setpoints(ws, 9, many);
  std::strcpy(ws.title, "\xe6\xb8\xa9\xe5\xba\xa6 \xc2\xb0" "C, \xce\xbb");
  std::strcpy(ws.plbl[3], "r\xc3\xa9sum\xc3\xa9 \xf0\x9f\x93\x88");
  ws.ps[2] = '+';
  ws.xmin = -3.5;
  ws.xmax = 40000;
  ws.ymin = -0.0;
  ws.ymax = 1e15;
  ws.yint = std::nan("");
  ws.legpos[0] = -HUGE_VAL;
  ws.yscale = AxisScale::Log;  // settings of the trailer
  ws.xtime = true;
  const std::string text = datafile_text();
  ASSERT_GT(text.size(), size_t{1} << 17);
  ASSERT_NE(text.find("settings\r\n"), std::string::npos);
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to data.dat.save\n");
  EXPECT_TRUE(slurp("data.dat.save") == text) << "the rescue copy";
  const Workspace changed = ws;
  harness::start("saved.dat<Enter>");  // the keys of the save; a fresh workspace
  ws = changed;
  ASSERT_TRUE(writefile());
  EXPECT_TRUE(slurp("saved.dat") == text) << "the saved file";
}

// Unsaved means the workspace differs from the one last read or written, by
// a bit of a point or by a setting, however it came to differ or back.
TEST_F(Rescue, UnsavedIsADifferenceFromTheFileInWhateverStorage) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool unsaved;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a point changed in place", [] { support::yat(ws, 2, 0) += 1; }, true},
      {"a point's sign of zero", [] { support::xat(ws, 1, 1) = -support::xat(ws, 1, 1); }, true},
      {"a point changed and back",
       [] {
         const double was = ws.y(2, 0);
         support::yat(ws, 2, 0) = was + 1;
         rescue::prepare();
         support::yat(ws, 2, 0) = was;
       },
       false},
      {"a point added", [] { support::setcount(ws, 0, ws.nxy(0) + 1); }, true},
      {"a set cleared", [] { ws.clear(0); }, true},
      {"a set cleared and typed again",
       [] {
         const Points p = ws.points(0);
         ws.clear(0);
         ws.edit(0) = p;
       },
       false},
      {"x and y swapped", [] { std::swap(ws.edit(0).x, ws.edit(0).y); }, true},
      {"a label", [] { std::strcpy(ws.plbl[4], "other"); }, true},
      {"a style", [] { ws.pf[7][2] = 3; }, true},
      {"the working set", [] { ws.nds = 2; }, false},
  };
  for (const Case& c : cases) {
    load("data.dat");
    support::xat(ws, 1, 1) = 0.0;
    rescue::loaded("data.dat");  // a set with a zero, for the sign
    rescue::prepare();
    const Workspace before = ws;
    c.change();
    EXPECT_EQ(rescue::unsaved(), c.unsaved) << c.what;
    rescue::prepare();  // the next key read
    EXPECT_EQ(rescue::unsaved(), c.unsaved) << c.what << ", after the next key";
    ws = before;  // as undo brings it back: the loaded storage again
    EXPECT_FALSE(rescue::unsaved()) << c.what << ", undone";
    rescue::reset();
  }
}

// The message shows a name as the terminal may print it.
TEST_F(Rescue, TheMessageShowsControlCharactersOfTheNameAsQuestionMarks) {
  load("evil\x1b]0;owned\x07.dat");
  ws.ymax = 7;
  EXPECT_EQ(terminate(), "xydraw: unsaved changes written to evil?]0;owned?.dat.save\n");
  EXPECT_EQ(slurp("evil\x1b]0;owned\x07.dat.save"), datafile_text());
}

}  // namespace
