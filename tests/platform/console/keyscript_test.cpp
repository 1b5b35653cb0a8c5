// The key notation of scripts, and reading a script file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "support/files.h"
#include "support/harness.h"

namespace {

using console::EXTENDED;

// A key is one int. A plain character is its code point, a key without a character is its scan
// code with EXTENDED or-ed in, and a key inside a paste carries PASTED, the first of them
// PASTE_START as well. Line ends in the script text are no keys, so pressing Enter has to be
// written by its name.
TEST(KeyScript, Notation) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"ab", {'a', 'b'}},
      {"<Esc><Enter><Space><Tab><BS><LF>", {27, 13, 32, 9, 8, 10}},
      {"<Up><Down><Left><Right>", {EXTENDED | 72, EXTENDED | 80, EXTENDED | 75, EXTENDED | 77}},
      {"<PgUp><PgDn><Home><End><Ins><Del>",
       {EXTENDED | 73, EXTENDED | 81, EXTENDED | 71, EXTENDED | 79, EXTENDED | 82, EXTENDED | 83}},
      {"<F1><F10>", {EXTENDED | 59, EXTENDED | 68}},
      {"<C-c><C-a><C-z>", {3, 1, 26}},
      {"<lt>x>", {'<', 'x', '>'}},
      {"a\nb\r\n", {'a', 'b'}},
      {"", {}},
      {"ü€", {0xFC, 0x20AC}},
      {"\xfc", {0xFC}},                                // a byte that is no UTF-8 stands for itself
      {"\xf6\x8a\x88\x8a", {0xF6, 0x8A, 0x88, 0x8A}},  // past U+10FFFF
      {"\xed\xa0\x80", {0xED, 0xA0, 0x80}},            // a surrogate
      {"\xc0\xaf", {0xC0, 0xAF}},                      // overlong
      {"a<Paste>b<Up>c</Paste>d",
       {'a', 'b' | console::PASTED | console::PASTE_START, EXTENDED | 72 | console::PASTED, 'c' | console::PASTED,
        'd'}},
      {"<Paste></Paste><Paste>x</Paste>", {'x' | console::PASTED | console::PASTE_START}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<int> keys;
    std::string error;
    EXPECT_TRUE(console::keyscript::parse(text, keys, error)) << text << ": " << error;
    EXPECT_EQ(keys, expected) << text;
  }
}

TEST(KeyScript, APasteMustBeClosed) {
  for (const char* bad : {"<Paste>abc", "a</Paste>", "<Paste><Paste></Paste>"}) {
    std::vector<int> keys;
    std::string error;
    EXPECT_FALSE(console::keyscript::parse(bad, keys, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(KeyScript, ErrorsNameTheOffset) {
  // Names are matched by case, so "up" in lower case fails. F0 and F11 lie just outside the
  // accepted F1 to F10, and a bracket still open at the end of the text is an error as well.
  for (const char* bad : {"<", "ab<Nope>", "<F11>", "<F0>", "<C-1>", "<up>", "x<Enter"}) {
    std::vector<int> keys;
    std::string error;
    EXPECT_FALSE(console::keyscript::parse(bad, keys, error)) << bad;
    EXPECT_NE(error.find("offset"), std::string::npos) << bad;
  }
}

}  // namespace

namespace {

// Only a regular file of at most 16 MiB is read as a script, and nothing
// blocks or fills the memory on the way: /dev/zero, a FIFO without writer.
TEST(KeyScript, ReadFileRefusesWhatIsNoScript) {
  const std::string dir = harness::temp_dir();
  // With no writer, a blocking open of the FIFO for reading would hang the test rather than fail
  // it.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  files::spit(dir + "/keys", "en");
  const std::string limit = dir + "/limit", over = dir + "/over";
  files::spit(limit, "");
  files::spit(over, "");
  // Setting the length by truncate spares writing 16 MiB of data. The two files differ by one
  // byte, which pins the limit as inclusive.
  ASSERT_EQ(truncate(limit.c_str(), static_cast<off_t>(console::keyscript::MAX_SCRIPT)), 0);
  ASSERT_EQ(truncate(over.c_str(), static_cast<off_t>(console::keyscript::MAX_SCRIPT + 1)), 0);
  // /proc/self/mem passes as a regular file but cannot be read at its start, so it covers an error
  // that comes from the read itself, after the type has been accepted.
  const std::pair<std::string, std::string> cases[] = {
      {dir + "/keys", ""},
      {limit, ""},
      {over, "larger than 16 MiB"},
      {dir + "/fifo", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir, "not a regular file"},
      {dir + "/missing", "No such file or directory"},
      {"/proc/self/mem", "Input/output error"},
  };
  for (const auto& [path, why] : cases) {
    std::string text, error;
    const bool ok = console::keyscript::read_file(path, text, error);
    EXPECT_EQ(ok, why.empty()) << path;
    EXPECT_EQ(error, why.empty() ? "" : "cannot read the key script " + path + ": " + why) << path;
    // A refused file must leave the text empty; an accepted one comes back whole, 2 bytes for "en"
    // or exactly MAX_SCRIPT for the file at the limit.
    EXPECT_EQ(text.size(), !ok ? 0u : path == limit ? console::keyscript::MAX_SCRIPT : 2u) << path;
  }
}

}  // namespace
