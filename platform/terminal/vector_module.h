// The vector renderer as a module (xydraw-vector.so): its functions, handed
// to the program's own graphics:: functions, which open the module on first use.
#pragma once

#include "platform/graphics/vector.h"

namespace graphics {

struct Functions {
  decltype(&graphics::render) render;
  decltype(&graphics::render_smooth) render_smooth;
};

}  // namespace graphics

// The module's one exported symbol.
extern "C" const graphics::Functions* xydraw_vector_functions();
