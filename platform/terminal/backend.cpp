#include "platform/terminal/backend.h"

#include "platform/terminal/modules.h"

namespace terminal {

std::unique_ptr<Backend> open_terminal(std::optional<terminal::image::Protocol> graphics, std::string& why) {
  void* module = terminal::modules::open_module("xydraw-terminal.so", "the terminal");
  decltype(&xydraw_terminal_open) entry = nullptr;
  if (!module || !terminal::modules::bind(module, entry, "xydraw_terminal_open")) {
    why = module ? "xydraw-terminal.so is not a terminal module of this program" : terminal::modules::problem();
    return nullptr;
  }
  std::unique_ptr<Backend> terminal(entry(&graphics));
  if (!terminal) why = "cannot start the terminal";
  return terminal;
}

}  // namespace terminal
