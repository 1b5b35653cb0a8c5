// Fuzz target: whatever a terminal sends back to the image-protocol queries
// (or the user types meanwhile) is parsed without a crash into sane values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/termimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  terminal::image::Replies r = terminal::image::parse_replies(std::string(reinterpret_cast<const char*>(data), size));
  terminal::image::TermInfo info = terminal::image::interpret(r, false, 80, 25);
  if (info.cell_w < 0 || info.cell_h < 0) std::abort();
  return 0;
}
