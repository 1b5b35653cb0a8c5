/*
 * Puts scripted keys, a recorder, a clock and a shell in place of the real ones, then lets tests
 * read what these saw. start clears the state left by the previous run and installs the objects
 * kept here; the routine under test runs next, and the accessors report afterwards. The objects
 * live at namespace level, so they outlast start and carry results until the next call.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/base/clock.h"
#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "platform/console/recorder.h"
#include "platform/console/shell.h"
#include "src/mainloop.h"
#include "src/workspace.h"

namespace harness {
namespace {

struct Recording : console::Shell {
  std::vector<std::string> lines;
  int run(const char* command) override {
    // Status 0 is returned whatever the command, and nothing is run.
    lines.emplace_back(command);
    return 0;
  }
};

std::unique_ptr<console::keyscript::Script> script;
console::keyscript::Recorder recorder;
base::NoSleep clock;
Recording shell;

}  // namespace

void start(const std::string& text) {
  ws = {};
  console::reset();
  install_commandbar();
  std::vector<int> parsed;
  std::string error;
  EXPECT_TRUE(console::keyscript::parse(text, parsed, error)) << error;
  script = std::make_unique<console::keyscript::Script>(parsed);
  console::set_keys(script.get());
  recorder = console::keyscript::Recorder{};
  console::set_presenter(&recorder);
  clock.clear();
  base::set_clock(&clock);
  shell.lines.clear();
  console::set_shell(&shell);
}

size_t keys_left() { return script ? script->remaining() : 0; }
std::string screen() { return console::screen_text(); }

std::string row(int n) {
  std::string r = console::row_text(n);
  // For a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole row is
  // erased.
  r.erase(r.find_last_not_of(' ') + 1);
  return r;
}

const std::vector<std::string>& commands() { return shell.lines; }
const std::vector<unsigned>& pauses() { return clock.asked(); }
int previews() { return recorder.previews(); }
int bells() { return recorder.bells(); }

namespace {

// Removes the directories made by temp_dir() when the test program ends.
struct TempDirs {
  std::vector<std::string> made;
  ~TempDirs() {
    for (const std::string& dir : made) std::system(("rm -rf '" + dir + "'").c_str());
  }
} temp_dirs;

}  // namespace

std::string temp_dir() {
  static int counter = 0;
  const char* base = std::getenv("TMPDIR");
  std::string dir =
      std::string(base ? base : "/tmp") + "/xydraw-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  // The process id and counter keep names apart within a run; removing first clears leftovers from
  // an earlier process with the same id.
  std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  temp_dirs.made.push_back(dir);
  return dir;
}

}  // namespace harness
