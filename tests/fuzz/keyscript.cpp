// Fuzz target: the key-script notation parser never crashes and every key it
// yields is a character or an extended key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int> keys;
  std::string error;
  if (keys::parse(std::string(reinterpret_cast<const char*>(data), size), keys, error)) {
    for (int key : keys)
      if (key < 0 || key > (con::EXTENDED | 0xFF)) std::abort();
  }
  return 0;
}
