// The write policy of every output file, on real files, links, FIFOs and
// devices, each checked on the file system afterwards.
#include "platform/base/outfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/child.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/tools.h"

// Every fsync of the test program passes here: the test of a save sees what
// the file being synced and its final name hold at that moment.
namespace synced {
const char* watched = nullptr;                           // the final name of the save under test
std::vector<std::pair<std::string, std::string>> calls;  // (synced file's bytes, watched file's bytes)
}  // namespace synced

extern "C" int fsync(int fd) {
  if (synced::watched) {
    // The synced file may be open for writing only: read it by its descriptor's name.
    auto bytes_of = [](const std::string& path) {
      std::string bytes;
      if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[64];
        bytes.assign(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
      }
      return bytes;
    };
    synced::calls.emplace_back(bytes_of("/proc/self/fd/" + std::to_string(fd)), bytes_of(synced::watched));
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

using base::outfile::Result;
using files::entries;
using files::slurp;
using files::spit;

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
  Result r = base::outfile::save(path, bytes);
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
// The new bytes are on disk before the name moves to them: the file is
// synced while the name still holds the old bytes, so that a crash leaves
// one or the other whole.
TEST_F(OutFile, TheNewBytesAreSyncedBeforeTheRename) {
  spit("data.dat", "old");
  synced::watched = "data.dat";
  synced::calls.clear();
  EXPECT_EQ(save("data.dat", "new"), "written");
  synced::watched = nullptr;
  EXPECT_EQ(slurp("data.dat"), "new");
  ASSERT_FALSE(synced::calls.empty());
  EXPECT_EQ(synced::calls.front(), (std::pair<std::string, std::string>{"new", "old"}));
}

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
  EXPECT_EQ(report,
            "open failed (Permission denied)|written|open failed (Permission denied)|"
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
// temporary is left, written in place as well (file size limits bind root too).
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
  EXPECT_EQ(slurp("other.dat"), "earlier");  // in place: the limit shows before an old byte goes
  EXPECT_EQ((std::set<std::string>{"linked.dat", "old.dat", "other.dat"}), entries("."));
}

// A tmpfs of a few pages and inodes, mounted beside the test, where a full
// disk and a full inode table are real.
class OnSmallDisk : public OutFile {
 protected:
  // Mounts the tmpfs as fs/ with the given options; the reason when it cannot.
  std::string mount_small(const std::string& options) {
    if (!root()) return "needs root to mount a tmpfs";
    if (mkdir("fs", 0755) != 0 || mount("tmpfs", "fs", "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
      return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    mounted_ = true;
    return "";
  }
  void TearDown() override {
    if (mounted_) umount2((dir_ + "/fs").c_str(), MNT_DETACH);
    OutFile::TearDown();
  }
  // Files of size bytes (empty ones: inodes) until the file system is full.
  static void fill(size_t size) {
    const std::string block(size, 'f');
    for (int k = 0; k < 10000; ++k) {
      const int fd = open(("fs/fill" + std::to_string(k)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) return;
      const bool full = size > 0 && write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size());
      close(fd);
      if (full) return;
    }
  }
  // The names in fs/ other than the fill.
  static std::set<std::string> kept() {
    std::set<std::string> names;
    for (const std::string& name : entries("fs"))
      if (name.rfind("fill", 0) != 0) names.insert(name);
    return names;
  }

 private:
  bool mounted_ = false;
};

TEST_F(OnSmallDisk, AFullInodeTableFailsTheSaveWithItsReasonAndKeepsTheOldFile) {
  if (const std::string why = mount_small("size=64k,nr_inodes=4"); !why.empty()) GTEST_SKIP() << why;
  spit("fs/old.dat", "earlier");
  fill(0);
  EXPECT_EQ(save("fs/old.dat", "new text"), "open failed (No space left on device)");
  EXPECT_EQ(slurp("fs/old.dat"), "earlier");
  EXPECT_EQ(kept(), std::set<std::string>{"old.dat"});
}

// A lone file is replaced through a new file, a linked one written in place:
// either way the full disk fails the save before an old byte is lost.
TEST_F(OnSmallDisk, AFullDiskFailsTheSaveWithItsReasonAndKeepsTheOldFile) {
  if (const std::string why = mount_small("size=16k,nr_inodes=64"); !why.empty()) GTEST_SKIP() << why;
  const std::string old(3000, 'o');
  spit("fs/lone.dat", old);
  spit("fs/linked.dat", old);
  ASSERT_EQ(link("fs/linked.dat", "fs/other.dat"), 0);
  fill(4096);
  const std::string longer(9000, 'n');
  for (const char* name : {"fs/lone.dat", "fs/linked.dat"}) {
    EXPECT_EQ(save(name, longer), "write failed (No space left on device)") << name;
    EXPECT_EQ(slurp(name), old) << name;
  }
  EXPECT_EQ(save("fs/new.dat", longer), "write failed (No space left on device)");
  EXPECT_EQ((std::set<std::string>{"linked.dat", "lone.dat", "other.dat"}), kept());
}

// No descriptor left for the new file: the save fails, it is not written in
// place.
TEST_F(OutFile, NoFileDescriptorLeftFailsTheSaveAndKeepsTheOldFile) {
  spit("old.dat", "earlier");
  EXPECT_EQ(child::report([] {
              rlimit few{32, 32};
              if (setrlimit(RLIMIT_NOFILE, &few) != 0) return std::string("no limit");
              while (dup(STDERR_FILENO) >= 0) {
              }
              close(31);  // one left: the old file takes it
              return save("old.dat", "new text");
            }),
            "open failed (Too many open files)");
  EXPECT_EQ(slurp("old.dat"), "earlier");
  EXPECT_EQ(entries("."), std::set<std::string>{"old.dat"});
}

// The output of a command line.
std::string output_of(const std::string& command) {
  std::string text;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
  }
  return text;
}

// Empty when the tools work here, else why not.
std::string acl_tools() {
  // Under CI a missing tool fails the test (tools::missing), so that the
  // ACL and attribute tests cannot pass by never running.
  if (tools::missing("setfacl") || tools::missing("setfattr"))
    return "setfacl or setfattr missing (packages acl, attr)";
  spit("probe", "");
  const std::string acl = output_of("setfacl -m u:65534:r probe");
  const std::string attr = output_of("setfattr -n user.probe -v 1 probe");
  unlink("probe");
  if (!acl.empty() || !attr.empty()) return "the file system takes no ACL or user attribute: " + acl + attr;
  return "";
}

// The rights of a file as the tools show them: ACL and every attribute.
std::string rights(const std::string& name) {
  return output_of("getfacl -c -n " + name + "; getfattr -d -m - -e hex " + name + " | grep -v '^# file'");
}

TEST_F(OutFile, AclsAndExtendedAttributesSurviveTheReplacement) {
  if (const std::string why = acl_tools(); !why.empty()) GTEST_SKIP() << why;
  spit("acl.dat", "old");
  ASSERT_EQ(output_of("setfacl -m u:65534:rw,g::r,m::r acl.dat && setfattr -n user.origin -v lab-7 acl.dat"), "");
  const std::string before = rights("acl.dat");
  ASSERT_NE(before.find("user:65534:rw-"), std::string::npos) << before;
  ASSERT_NE(before.find("user.origin"), std::string::npos) << before;
  const ino_t inode = info("acl.dat").st_ino;
  EXPECT_EQ(save("acl.dat", "new"), "written");
  EXPECT_NE(info("acl.dat").st_ino, inode) << "replaced through a new file";
  EXPECT_EQ(rights("acl.dat"), before);
  EXPECT_EQ(slurp("acl.dat"), "new");
}

// In a directory with a default ACL a file that has none keeps having none,
// and a new name gets the default as a plain creation would.
TEST_F(OutFile, ADirectoryDefaultAclReachesNewFilesOnly) {
  if (const std::string why = acl_tools(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(mkdir("shared", 0755), 0);
  ASSERT_EQ(output_of("setfacl -d -m u:65534:rw shared"), "");
  spit("shared/plain.dat", "old");
  spit("shared/created.dat", "old");
  ASSERT_EQ(output_of("setfacl -b shared/plain.dat"), "");
  const std::string plain = rights("shared/plain.dat");
  EXPECT_EQ(save("shared/plain.dat", "new"), "written");
  EXPECT_EQ(save("shared/saved.dat", "new"), "written");
  EXPECT_EQ(rights("shared/plain.dat"), plain);
  EXPECT_EQ(rights("shared/saved.dat"), rights("shared/created.dat"));
  EXPECT_NE(rights("shared/saved.dat").find("user:65534:rw-"), std::string::npos);
}

// Where the descriptors of a process point, from the parent's side.
std::vector<std::string> open_files(pid_t pid) {
  std::vector<std::string> out;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const std::string& fd : entries(fds)) {
    char target[4096];
    const ssize_t n = readlink((fds + "/" + fd).c_str(), target, sizeof target);
    if (n > 0) out.emplace_back(target, static_cast<size_t>(n));
  }
  return out;
}

// Starts a save of bytes over name in a child and kills it with SIGKILL once
// moment() returns true; false when the save ended first.
template <typename Moment>
bool kill_during_save(const std::string& name, const std::string& bytes, Moment moment) {
  const pid_t pid = fork();
  if (pid == 0) _exit(base::outfile::write(name, bytes) ? 0 : 1);
  while (!moment(pid) && waitpid(pid, nullptr, WNOHANG) == 0) {
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

// The new file has no name while it is written: a kill -9 then leaves only
// the old file, as it was.
TEST_F(OutFile, AKillDuringASaveLeavesOnlyTheOldFile) {
  const int probe = open(".", O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files here: " << std::strerror(errno);
  close(probe);
  const std::string old = "earlier";
  const std::string big(64 << 20, 'n');
  for (int run = 0; run < 3; ++run) {
    spit("data.dat", old);
    std::string seen;  // the new file, as the child's descriptor names it
    const bool killed = kill_during_save("data.dat", big, [&](pid_t pid) {
      for (const std::string& file : open_files(pid))
        if (file.rfind(dir_ + "/", 0) == 0 && file != dir_ + "/data.dat") seen = file;
      return !seen.empty();
    });
    ASSERT_TRUE(killed) << "the save ended before the kill";
    EXPECT_NE(seen.find(" (deleted)"), std::string::npos) << "the file being written: " << seen;
    EXPECT_EQ(entries("."), std::set<std::string>{"data.dat"});
    EXPECT_EQ(slurp("data.dat"), old);
  }
}

// In place, a kill at any moment leaves the old bytes under the new ones, the
// file never shorter than it was.
TEST_F(OutFile, AKillDuringAnInPlaceSaveNeverEmptiesTheFile) {
  const std::string old(4 << 20, 'o');
  const std::string longer(16 << 20, 'n');
  int kills = 0;
  for (int run = 0; run < 8; ++run) {
    spit("a.dat", old);
    ASSERT_EQ(link("a.dat", "b.dat"), 0);
    int polls = 0;  // after the first sign of the write, a little later each run
    kills += kill_during_save("a.dat", longer, [&](pid_t) {
      struct stat now {};
      return stat("b.dat", &now) == 0 && now.st_size != static_cast<off_t>(old.size()) && polls++ >= run * 50;
    });
    const std::string now = slurp("b.dat");
    EXPECT_GE(now.size(), old.size());
    EXPECT_EQ(now.find_first_not_of("on"), std::string::npos) << "no byte but old and new ones";
    unlink("b.dat");
  }
  EXPECT_GT(kills, 0) << "every save ended before its kill";
}

// A process ID that no process has now: a child that has ended.
pid_t gone_pid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// What a kill -9 leaves where the save's temporary had a name (a complete
// one between its link and its rename, an empty or a part of one where the
// file system has no unnamed files): the next save in that directory removes
// it. Temporaries of processes still running, other names and other kinds of
// file stay.
TEST_F(OutFile, ASaveRemovesTheTemporariesOfProcessesGone) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  const std::string gone = std::to_string(gone_pid());
  ASSERT_EQ(kill(std::stoi(gone), 0), -1) << "the child's ID is in use again";
  const std::string running = std::to_string(getppid());
  const std::set<std::string> left = {".xydraw-" + gone + "-0", ".xydraw-" + gone + "-aB3xYz",
                                      ".xydraw-" + gone + "-17"};
  const std::set<std::string> kept = {".xydraw-" + running + "-0",
                                      ".xydraw-" + std::to_string(getpid()) + "-1",
                                      ".xydraw-notes",
                                      ".xydraw-" + gone,
                                      ".xydraw-" + gone + "-",
                                      ".xydraw-x1-0",
                                      "xydraw-" + gone + "-0"};
  for (const std::string& name : left) spit("sub/" + name, name == *left.begin() ? "complete copy" : "");
  for (const std::string& name : kept) spit("sub/" + name, "keep");
  ASSERT_EQ(mkdir(("sub/.xydraw-" + gone + "-dir").c_str(), 0755), 0);
  ASSERT_EQ(symlink("elsewhere", ("sub/.xydraw-" + gone + "-link").c_str()), 0);
  spit("sub/data.dat", "old");
  spit(".xydraw-" + gone + "-0", "another directory");
  EXPECT_EQ(save("sub/data.dat", "new"), "written");
  std::set<std::string> want = kept;
  want.insert({"data.dat", ".xydraw-" + gone + "-dir", ".xydraw-" + gone + "-link"});
  EXPECT_EQ(entries("sub"), want);
  EXPECT_EQ(slurp("sub/data.dat"), "new");
  EXPECT_EQ(entries(".").count(".xydraw-" + gone + "-0"), 1u);
  // A new name too.
  spit("sub/" + *left.begin(), "complete copy");
  EXPECT_EQ(save("sub/new.dat", "new"), "written");
  EXPECT_EQ(entries("sub").count(*left.begin()), 0u);
}

}  // namespace
