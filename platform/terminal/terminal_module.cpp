// The entry of xydraw-terminal.so.
#include "platform/terminal/terminal.h"

extern "C" [[gnu::visibility("default")]] tui::Backend* xydraw_terminal_open(const std::optional<timg::Protocol>* graphics) {
  auto terminal = std::make_unique<tui::Terminal>(*graphics);
  return terminal->open() ? terminal.release() : nullptr;
}
