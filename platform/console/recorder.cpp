/*
 * Counts the graphics screens shown and, given a file name, saves the canvas for each; one failed
 * write marks the whole run.
 */
#include "platform/console/recorder.h"

#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"

namespace console::keyscript {

void Recorder::show_graphics() {
  ++count_;
  if (pattern_.empty()) return;
  std::string name = pattern_;
  size_t at = name.find("%d");
  if (at != std::string::npos) name.replace(at, 2, std::to_string(count_));
  if (!graphics::png::write(name, graphics::canvas())) failed_ = true;
}

}  // namespace console::keyscript
