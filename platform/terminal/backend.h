// The real terminal as the program's command line sees it. It is a module of
// its own (xydraw-terminal.so, ncursesw), opened only when a terminal run
// starts, so that key scripts and headless jobs never map it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/clock.h"
#include "platform/console/console.h"
#include "platform/console/shell.h"
#include "platform/terminal/termimage.h"

namespace terminal {

class Backend : public console::KeySource, public console::Presenter, public console::Shell, public base::Clock {
 public:
  // Gives the terminal back as it was found.
  virtual void close() = 0;
};

// Opens the terminal: with no choice the image protocol is asked of it. Null
// with *why set when the module cannot be loaded or the terminal not started.
std::unique_ptr<Backend> open_terminal(std::optional<terminal::image::Protocol> graphics, std::string& why);

}  // namespace terminal

// The module's one entry: the opened terminal, or null when it cannot start.
extern "C" terminal::Backend* xydraw_terminal_open(const std::optional<terminal::image::Protocol>* graphics);
