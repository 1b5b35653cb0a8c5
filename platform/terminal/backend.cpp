/*
 * Loads the terminal module on demand and hands its opened terminal to the caller, who owns it;
 * any failure gives null with the reason in why.
 */
#include "platform/terminal/backend.h"

#include <cstdlib>
#include <string>

#include "platform/terminal/modules.h"

namespace terminal {

std::unique_ptr<Backend> open_terminal(std::optional<terminal::image::Protocol> graphics, std::string& why) {
  void* module = terminal::modules::open_module("xydraw-terminal.so", "the terminal");
  decltype(&xydraw_terminal_open) entry = nullptr;
  if (!module || !terminal::modules::bind(module, entry, "xydraw_terminal_open")) {
    // bind() records no problem text, so a module that opened but lacks the entry needs its own
    // message.
    why = module ? "xydraw-terminal.so is not a terminal module of this program" : terminal::modules::problem();
    return nullptr;
  }
  std::unique_ptr<Backend> terminal(entry(&graphics));
  // The terminal starts unless its type is unknown or cannot move the cursor.
  if (!terminal) {
    // getenv gives null for an unset TERM, which must not be appended to a string.
    const char* type = std::getenv("TERM");
    why = std::string("TERM=") + (type ? type : "") + " names no terminal type known here that can move the cursor";
  }
  return terminal;
}

}  // namespace terminal
