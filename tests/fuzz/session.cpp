// Fuzz target: the whole program driven by random keys. Every input byte picks
// one entry of a key alphabet: the hot keys of every menu, digits, the editing
// and cursor keys, pastes, and a few whole answers (a data file name, "exit",
// a number, a text past any bound), so that every menu, question, prompt and
// editor is reached without knowing any of them. The program runs in a
// scratch directory holding one data file, with a shell that runs nothing,
// a clock that does not sleep and nothing to show the screen on. A session ends when its keys
// run out or the program exits. Each input is limited to a few seconds
// (a hang), and the keys fed in all are counted on standard error at the end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "platform/console/shell.h"
#include "src/mainloop.h"
#include "src/workspace.h"

namespace {

// Entries in key-script notation.
constexpr const char* ALPHABET[] = {
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "v",
    "w",
    "x",
    "y",
    "C",
    "E",
    "Y",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    ".",
    "-",
    "+",
    ",",
    ";",
    "ü",
    "<Enter>",
    "<Enter>",
    "<Esc>",
    "<Esc>",
    "<Space>",
    "<Space>",
    "<BS>",
    "<Tab>",
    "<LF>",
    "<C-c>",
    "<Up>",
    "<Down>",
    "<Left>",
    "<Right>",
    "<PgUp>",
    "<PgDn>",
    "<Home>",
    "<End>",
    "<Ins>",
    "<Del>",
    "<F1>",
    "<F10>",
    "exit<Enter>",
    "data.dat<Enter>",
    "out.dat<Enter>",
    "plot.hpgl<Enter>",
    "1.5e2<Enter>",
    "-3<Enter>",
    "0<Enter>",
    "label ü€ text<Enter>",
    "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz<Enter>",
    "<Paste>pasted words, more; and h w o</Paste>",
    "<Paste>p.dat<Enter>exit<Enter></Paste>",
    "u",
    "u",
    "<C-r>",
    "1e39<Enter>",
    "<Paste>2.5<Enter></Paste>",
};

// The data file of every session; one label holds an escape sequence whose
// parameter is past any int, as a label may.
constexpr const char* DATA =
    "fuzzing\r\nx-axis-- limits- interval- label\r\n-10 , 60\r\n10 , time\r\n"
    "y-axis-- limits- interval- label\r\n0 , 100\r\n20 , temperature\r\n"
    "1,1,3,s; 2,5,5,t; 3,3,2,+; 1,1,4,p; 1,1,4,q; \r\n1,1,4,r; 1,1,4,i; 1,1,4,e; 1,1,4,c; 1,1,4,l; \r\n"
    "40 , 95\r\nmeasured,0\r\n0 , 92.1\r\n5 , 80.3\r\n10 , 70.8\r\n15 , 62.4\r\n20 , 55.9\r\ne , e\r\n"
    "signs \x1b[99999999999999999999m in a label,1\r\n-1 , 0\r\n0 , -2\r\n2 , 4\r\ne , e\r\n"
    "empty,2\r\ne , e\r\nempty,3\r\ne , e\r\nempty,4\r\ne , e\r\n"
    "empty,5\r\ne , e\r\nempty,6\r\ne , e\r\nempty,7\r\ne , e\r\nempty,8\r\ne , e\r\nempty,9\r\ne , e\r\n\x1a\r\n";

std::vector<std::vector<int>> alphabet;
std::filesystem::path scratch;
unsigned long long keys_fed = 0, sessions = 0;

struct NoShell : console::Shell {
  int run(const char*) override { return 0; }
};

NoShell no_shell;
base::NoSleep no_sleep;

void report() {
  std::fprintf(stderr, "session fuzzer: %llu keys in %llu sessions\n", keys_fed, sessions);
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

// Each session starts in the same scratch directory with the one data file.
void fresh_directory() {
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) std::filesystem::remove_all(entry.path());
  std::FILE* f = std::fopen("data.dat", "wb");
  if (!f) std::abort();
  std::fputs(DATA, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (const char* entry : ALPHABET) {
    std::vector<int> keys;
    std::string error;
    if (!console::keyscript::parse(entry, keys, error)) std::abort();
    alphabet.push_back(keys);
  }
  // In memory where there is room: the data files are written with fsync.
  char dir[] = "/dev/shm/xydraw-session-XXXXXX";
  char fallback[] = "/tmp/xydraw-session-XXXXXX";
  const char* made = mkdtemp(dir);
  if (!made) made = mkdtemp(fallback);
  if (!made || chdir(made) != 0) std::abort();
  scratch = made;
  std::atexit(report);
  // A session that stops reading keys for seconds hangs: libFuzzer reports it.
  // Long sessions from the start: a menu takes a few keys to reach.
  static std::vector<char*> args(*argv, *argv + *argc);
  static char timeout[] = "-timeout=10", len_control[] = "-len_control=0";
  for (char* flag : {timeout, len_control}) {
    const auto name = static_cast<size_t>(std::strchr(flag, '=') - flag + 1);
    bool given = false;
    for (char* arg : args) given = given || std::strncmp(arg, flag, name) == 0;
    if (!given) args.push_back(flag);
  }
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<int> keys;
  for (size_t i = 1; i < size; ++i) {
    const std::vector<int>& entry = alphabet[data[i] % alphabet.size()];
    keys.insert(keys.end(), entry.begin(), entry.end());
  }
  keys_fed += keys.size();
  ++sessions;
  fresh_directory();
  ws = {};
  console::reset();
  console::keyscript::Script script(std::move(keys));
  console::set_keys(&script);
  console::set_presenter(nullptr);  // nothing shows the screen: the model alone is checked
  console::set_shell(&no_shell);
  no_sleep.clear();
  base::set_clock(&no_sleep);
  // The first byte chooses a start with the data file or at the name prompt.
  const char* with_file[] = {"xydraw", "data.dat", nullptr};
  const char* without[] = {"xydraw", nullptr};
  try {
    if (data[0] & 1) {
      xydraw_main(2, const_cast<char**>(with_file));
    } else {
      xydraw_main(1, const_cast<char**>(without));
    }
  } catch (const ProgramExit&) {
  } catch (const console::KeysExhausted&) {
  }
  return 0;
}
