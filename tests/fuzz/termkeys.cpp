// Fuzz target: terminal bytes in any pieces, with the waits for the rest of a
// sequence running out anywhere, give only characters and extended keys, and
// nothing is left pending after a wait has run out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/console/console.h"
#include "platform/terminal/termkeys.h"

namespace {

void check(tkeys::Decoder& d) {
  while (d.has_key()) {
    const int key = d.take() & ~(con::PASTED | con::PASTE_START);
    const bool character = key >= 0 && key <= 0x10FFFF && (key < 0xD800 || key > 0xDFFF);
    if (!character && (key & ~0xFF) != con::EXTENDED) std::abort();
  }
}

}  // namespace

// The first byte of each piece is its length (0: the wait runs out here).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tkeys::Decoder d;
  for (size_t i = 0; i < size;) {
    const size_t n = data[i++];
    if (n == 0) {
      d.expire();
      if (d.incomplete()) std::abort();
    } else {
      const size_t take = n < size - i ? n : size - i;
      d.feed(std::string(reinterpret_cast<const char*>(data + i), take));
      i += take;
    }
    check(d);
  }
  return 0;
}
