// Fuzz target: the key-script notation parser never crashes and every key it
// yields is a character or an extended key, perhaps marked as pasted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int> keys;
  std::string error;
  if (console::keyscript::parse(std::string(reinterpret_cast<const char*>(data), size), keys, error)) {
    for (int key : keys) {
      const int bare = key & ~(console::PASTED | console::PASTE_START);
      if (bare < 0 || (bare > 0x10FFFF && (bare & ~0xFF) != console::EXTENDED)) std::abort();
    }
  }
  return 0;
}
