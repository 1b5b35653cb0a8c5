#include "platform/terminal/backend.h"

#include "platform/terminal/modules.h"

namespace tui {

std::unique_ptr<Backend> open_terminal(std::optional<timg::Protocol> graphics, std::string& why) {
  void* module = modules::open_module("xydraw-terminal.so", "the terminal");
  decltype(&xydraw_terminal_open) entry = nullptr;
  if (!module || !modules::bind(module, entry, "xydraw_terminal_open")) {
    why = module ? "xydraw-terminal.so is not a terminal module of this program" : modules::problem();
    return nullptr;
  }
  std::unique_ptr<Backend> terminal(entry(&graphics));
  if (!terminal) why = "cannot start the terminal";
  return terminal;
}

}  // namespace tui
