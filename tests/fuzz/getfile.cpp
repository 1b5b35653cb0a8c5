// Feeds arbitrary bytes to the reader of data files and tables through an
// in-memory file and checks that the workspace read is well formed (texts
// terminated inside their buffers, point counts from 0 to MAXPTS) and that a
// refusal leaves the live workspace as it was.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/files/datafile.h"
#include "src/workspace.h"
#include "tests/support/points.h"

namespace {

bool terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

void check_workspace(const Workspace& w) {
  bool ok = terminated(w.title, sizeof w.title) && terminated(w.xlabel, sizeof w.xlabel) &&
            terminated(w.ylabel, sizeof w.ylabel) && terminated(w.infilnam, sizeof w.infilnam) && w.nds == 10;
  for (int n = 0; n < 10; ++n)
    ok = ok && terminated(w.plbl[n], sizeof w.plbl[n]) && w.nxy(n) >= 0 && w.nxy(n) <= MAXPTS;
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int fd = memfd_create("xydraw-fuzz", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  ws = {};
  initialize();
  const Workspace before = ws;
  const char* why = loadfile(path.c_str());
  if (why && !support::identical(before, ws)) std::abort();
  if (!why) check_workspace(ws);
  return 0;
}
