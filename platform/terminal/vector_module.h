// The vector renderer as a module (xydraw-vector.so): its functions, handed
// to the program's own vec:: functions, which open the module on first use.
#pragma once

#include "platform/graphics/vector.h"

namespace vec {

struct Functions {
  decltype(&vec::render) render;
};

}  // namespace vec

// The module's one exported symbol.
extern "C" const vec::Functions* xydraw_vector_functions();
