// The entry of xydraw-terminal.so.
#include "platform/terminal/terminal.h"

// Gives the caller ownership of an opened terminal, or null once one whose open() failed is
// destroyed; graphics must not be null.
extern "C" [[gnu::visibility("default")]] terminal::Backend* xydraw_terminal_open(
    const std::optional<terminal::image::Protocol>* graphics) {
  auto terminal = std::make_unique<terminal::Terminal>(*graphics);
  return terminal->open() ? terminal.release() : nullptr;
}
