// The entry of xydraw-vector.so, built from vector.cpp and this file. The
// module is compiled with hidden symbols, so that its calls stay with its own
// graphics:: functions and never reach the loaders of the same name in the program.
#include "platform/terminal/vector_module.h"

extern "C" [[gnu::visibility("default")]] const graphics::Functions* xydraw_vector_functions() {
  static const graphics::Functions functions{graphics::render, graphics::render_smooth};
  return &functions;
}
