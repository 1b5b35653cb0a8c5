// Fuzz target: terminal bytes in any pieces at any times, with the waits for
// the rest of a sequence running out anywhere, give only characters and
// extended keys, and nothing is left pending after a wait has run out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/console/console.h"
#include "platform/terminal/termkeys.h"

namespace {

void check(terminal::keys::Decoder& d) {
  while (d.has_key()) {
    const int key = d.take() & ~(console::PASTED | console::PASTE_START);
    const bool character = key >= 0 && key <= 0x10FFFF && (key < 0xD800 || key > 0xDFFF);
    if (!character && (key & ~0xFF) != console::EXTENDED) std::abort();
  }
}

}  // namespace

// The first byte of each piece is its length (0: the wait runs out here),
// the next the time since the last piece in units of 4 ms.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  terminal::keys::Decoder d;
  terminal::keys::Ms now = 0;
  for (size_t i = 0; i < size;) {
    const size_t n = data[i++];
    if (n == 0) {
      // A begun sequence's wait, then a paste's: each ends at its deadline.
      for (int wait = 0; wait < 2 && d.waiting(); ++wait) {
        now = std::max(now, d.deadline());
        d.expire(now);
      }
      if (d.waiting()) std::abort();
    } else if (i < size) {
      now += 4 * data[i++];
      const size_t take = n < size - i ? n : size - i;
      d.feed(std::string(reinterpret_cast<const char*>(data + i), take), now);
      i += take;
    }
    check(d);
    d.take_bell();
  }
  return 0;
}
