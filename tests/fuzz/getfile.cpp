// Feeds arbitrary bytes to the data file loader through an in-memory file and
// checks that the workspace stays well formed: texts terminated inside their
// buffers, point counts from 0 to 100.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "src/files/datafile.h"
#include "src/workspace.h"

namespace {

bool terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

void check_workspace() {
  bool ok = terminated(ws.title, sizeof ws.title) && terminated(ws.xlabel, sizeof ws.xlabel) &&
            terminated(ws.ylabel, sizeof ws.ylabel) && terminated(ws.infilnam, sizeof ws.infilnam) &&
            ws.nds == 10;
  for (int n = 0; n < 10; ++n) ok = ok && terminated(ws.plbl[n], sizeof ws.plbl[n]) && ws.nxy[n] >= 0 && ws.nxy[n] <= 100;
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int fd = memfd_create("xydraw-fuzz", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  ws = {};
  con::reset();
  try {
    getfile(path.c_str());
  } catch (const con::KeysExhausted&) {
    // Only an open failure waits for a key; the file is always there.
    std::abort();
  }
  check_workspace();
  return 0;
}
