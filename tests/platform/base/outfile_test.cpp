// The write policy of every output file, on real files, links, FIFOs and
// devices, each checked on the file system afterwards.
#include "platform/base/outfile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "support/child.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using files::entries;
using files::slurp;
using files::spit;
using outfile::Result;

struct stat info(const std::string& path) {
  struct stat s {};
  EXPECT_EQ(lstat(path.c_str(), &s), 0) << path;
  return s;
}

std::string result(Result r) {
  switch (r) {
    case Result::Written: return "written";
    case Result::OpenFailed: return "open failed";
    case Result::WriteFailed: return "write failed";
  }
  return "?";
}

// The outcome of a save and errno after it, as one text.
std::string save(const std::string& path, const std::string& bytes) {
  errno = 0;
  Result r = outfile::save(path, bytes);
  return r == Result::Written ? "written" : result(r) + " (" + std::strerror(errno) + ")";
}

// Each test works in a fresh directory that another uid may enter.
class OutFile : public files::InFreshDirectory {
 protected:
  void SetUp() override {
    InFreshDirectory::SetUp();
    chmod(dir_.c_str(), 0755);
  }
  static bool root() { return geteuid() == 0; }
};

TEST_F(OutFile, ANewFileGetsTheUsualModeAndNothingElseIsLeft) {
  const mode_t mask = umask(022);
  EXPECT_EQ(save("new.dat", "abc"), "written");
  umask(mask);
  EXPECT_EQ(slurp("new.dat"), "abc");
  EXPECT_EQ(info("new.dat").st_mode & 07777, 0644u);
  EXPECT_EQ(entries("."), std::set<std::string>{"new.dat"});
}

// A lone regular file is replaced by rename: a new inode with the old mode.
TEST_F(OutFile, ALoneFileIsReplacedKeepingItsMode) {
  spit("old.dat", std::string(5000, 'x'));
  ASSERT_EQ(chmod("old.dat", 0640), 0);
  const ino_t before = info("old.dat").st_ino;
  EXPECT_EQ(save("old.dat", "new"), "written");
  EXPECT_EQ(slurp("old.dat"), "new");
  EXPECT_EQ(info("old.dat").st_mode & 07777, 0640u);
  EXPECT_NE(info("old.dat").st_ino, before);
  EXPECT_EQ(entries("."), std::set<std::string>{"old.dat"});
}

TEST_F(OutFile, AFileOfAnotherOwnerSavedByRootKeepsItsOwnerAndGroup) {
  if (!root()) GTEST_SKIP() << "needs root to give a file away";
  spit("theirs.dat", "old");
  ASSERT_EQ(chown("theirs.dat", 65534, 65534), 0);
  EXPECT_EQ(save("theirs.dat", "new"), "written");
  EXPECT_EQ(slurp("theirs.dat"), "new");
  EXPECT_EQ(info("theirs.dat").st_uid, 65534u);
  EXPECT_EQ(info("theirs.dat").st_gid, 65534u);
}

// Both names of a hard link see the new text: the file is written in place.
TEST_F(OutFile, AHardLinkedFileIsWrittenInPlace) {
  spit("a.dat", "old text");
  ASSERT_EQ(link("a.dat", "b.dat"), 0);
  const ino_t before = info("a.dat").st_ino;
  EXPECT_EQ(save("a.dat", "new"), "written");
  EXPECT_EQ(slurp("a.dat"), "new");
  EXPECT_EQ(slurp("b.dat"), "new");
  EXPECT_EQ(info("a.dat").st_ino, before);
  EXPECT_EQ(info("a.dat").st_nlink, 2u);
  EXPECT_EQ((std::set<std::string>{"a.dat", "b.dat"}), entries("."));
}

// The link stays a link, and the file it names gets the text.
TEST_F(OutFile, SymbolicLinksAreFollowed) {
  ASSERT_EQ(mkdir("real", 0755), 0);
  spit("real/target.dat", "old");
  ASSERT_EQ(symlink("real/target.dat", "link.dat"), 0);
  ASSERT_EQ(symlink("nowhere.dat", "dangling.dat"), 0);
  EXPECT_EQ(save("link.dat", "new"), "written");
  EXPECT_EQ(save("dangling.dat", "created"), "written");
  EXPECT_TRUE(S_ISLNK(info("link.dat").st_mode));
  EXPECT_TRUE(S_ISLNK(info("dangling.dat").st_mode));
  EXPECT_EQ(slurp("real/target.dat"), "new");
  EXPECT_EQ(slurp("nowhere.dat"), "created");
  EXPECT_EQ(entries("real"), std::set<std::string>{"target.dat"});
  EXPECT_EQ((std::set<std::string>{"dangling.dat", "link.dat", "nowhere.dat", "real"}), entries("."));
}

TEST_F(OutFile, NamesThatCannotBeWrittenFailAtTheOpen) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"", "open failed (No such file or directory)"},
      {"nodir/x.dat", "open failed (No such file or directory)"},
      {"sub", "open failed (Is a directory)"},
      {".", "open failed (Is a directory)"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(save(name, "x"), want) << name;
  EXPECT_EQ(entries("."), std::set<std::string>{"sub"});
  EXPECT_TRUE(entries("sub").empty());
}

// Root ignores permission bits, so these writes run in a child that has
// given up root.
TEST_F(OutFile, PermissionsAreThoseOfAPlainOpen) {
  if (!root()) GTEST_SKIP() << "needs root to write as another user";
  spit("readonly.dat", "kept");
  ASSERT_EQ(chmod("readonly.dat", 0444), 0);
  ASSERT_EQ(chown("readonly.dat", 65534, 65534), 0);
  ASSERT_EQ(mkdir("ro", 0755), 0);
  spit("ro/mine.dat", "old text");
  ASSERT_EQ(chown("ro/mine.dat", 65534, 65534), 0);
  spit("ro/roots.dat", "root's");
  ASSERT_EQ(chmod("ro", 0555), 0);
  const ino_t before = info("ro/mine.dat").st_ino;
  std::string report = child::report([] {
    child::drop_root();
    return save("readonly.dat", "x") + "|" + save("ro/mine.dat", "new") + "|" + save("ro/roots.dat", "x") + "|" +
           save("ro/new.dat", "x");
  });
  EXPECT_EQ(report, "open failed (Permission denied)|written|open failed (Permission denied)|"
                    "open failed (Permission denied)");
  EXPECT_EQ(slurp("readonly.dat"), "kept");
  EXPECT_EQ(info("readonly.dat").st_mode & 07777, 0444u);
  EXPECT_EQ(slurp("ro/mine.dat"), "new");  // in place: the directory takes no temporary
  EXPECT_EQ(info("ro/mine.dat").st_ino, before);
  EXPECT_EQ(slurp("ro/roots.dat"), "root's");
  EXPECT_EQ((std::set<std::string>{"mine.dat", "roots.dat"}), entries("ro"));
  chmod("ro", 0755);
}

// A file of another owner that the user may write (through its group) cannot
// be replaced with the owner kept, so it is written in place.
TEST_F(OutFile, AFileWhoseOwnerCannotBeKeptIsWrittenInPlace) {
  if (!root()) GTEST_SKIP() << "needs root to write as another user";
  spit("shared.dat", "old text");
  ASSERT_EQ(chown("shared.dat", 0, 65534), 0);
  ASSERT_EQ(chmod("shared.dat", 0664), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  const ino_t before = info("shared.dat").st_ino;
  EXPECT_EQ(child::report([] {
              child::drop_root();
              return save("shared.dat", "new");
            }),
            "written");
  EXPECT_EQ(slurp("shared.dat"), "new");
  EXPECT_EQ(info("shared.dat").st_ino, before);
  EXPECT_EQ(info("shared.dat").st_uid, 0u);
  EXPECT_EQ(entries("."), std::set<std::string>{"shared.dat"});
}

TEST_F(OutFile, AFifoIsWrittenInPlaceAndOneWithoutReaderFailsAtOnce) {
  ASSERT_EQ(mkfifo("plotter", 0644), 0);
  EXPECT_EQ(save("plotter", "in;"), "open failed (No such device or address)");
  const int reader = open("plotter", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(save("plotter", "in;sp1;"), "written");
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "in;sp1;");
  close(reader);
  EXPECT_TRUE(S_ISFIFO(info("plotter").st_mode));
  EXPECT_EQ(entries("."), std::set<std::string>{"plotter"});
}

// Character devices made beside the test: a null device swallows the bytes,
// a full device fails the write; both stay the devices they were.
TEST_F(OutFile, ADeviceIsWrittenInPlaceAndStaysADevice) {
  if (!root()) GTEST_SKIP() << "needs root for mknod";
  ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod("full", S_IFCHR | 0666, makedev(1, 7)), 0);
  EXPECT_EQ(save("null", "in;sp1;"), "written");
  EXPECT_EQ(save("full", "in;sp1;"), "write failed (No space left on device)");
  for (const char* name : {"null", "full"}) {
    EXPECT_TRUE(S_ISCHR(info(name).st_mode)) << name;
    EXPECT_EQ(info(name).st_rdev, makedev(1, std::string(name) == "null" ? 3 : 7)) << name;
  }
  EXPECT_EQ((std::set<std::string>{"full", "null"}), entries("."));
}

// /dev/stdout names the stream the program already writes; replacing the
// file behind it would detach the stream, so it is written in place.
TEST_F(OutFile, StandardOutputIsWrittenInPlace) {
  spit("out.txt", "");
  const ino_t before = info("out.txt").st_ino;
  EXPECT_EQ(child::report([] {
              const int fd = open("out.txt", O_WRONLY);
              if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return std::string("no redirection");
              return save("/dev/stdout", "plot");
            }),
            "written");
  EXPECT_EQ(slurp("out.txt"), "plot");
  EXPECT_EQ(info("out.txt").st_ino, before);
  EXPECT_EQ(entries("."), std::set<std::string>{"out.txt"});
}

// A file size limit is an ordinary write error: the earlier file stays and no
// temporary is left, or, written in place, the failure is reported.
TEST_F(OutFile, AFileSizeLimitIsAReportedWriteError) {
  spit("old.dat", "earlier");
  spit("linked.dat", "earlier");
  ASSERT_EQ(link("linked.dat", "other.dat"), 0);
  const std::string big(10000, 'x');
  EXPECT_EQ(child::report([&] {
              child::limit_file_size(100);
              return save("old.dat", big) + "|" + save("linked.dat", big) + "|" + save("new.dat", big);
            }),
            "write failed (File too large)|write failed (File too large)|write failed (File too large)");
  EXPECT_EQ(slurp("old.dat"), "earlier");
  EXPECT_EQ(slurp("other.dat").size(), 100u);  // in place: as far as the limit let it go
  EXPECT_EQ((std::set<std::string>{"linked.dat", "old.dat", "other.dat"}), entries("."));
}

}  // namespace
