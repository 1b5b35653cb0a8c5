// The program's vec:: functions: they open xydraw-vector.so (cairo and
// fontconfig) on first use and call its functions. Without the module a
// rendering is empty, errno is ELIBACC and modules::problem() says why.
#include <cerrno>

#include "platform/terminal/modules.h"
#include "platform/terminal/vector_module.h"

namespace vec {
namespace {

const Functions* functions() {
  static const Functions* loaded = []() -> const Functions* {
    void* module = modules::open_module("xydraw-vector.so", "the scaled preview");
    decltype(&xydraw_vector_functions) entry = nullptr;
    return module && modules::bind(module, entry, "xydraw_vector_functions") ? entry() : nullptr;
  }();
  if (!loaded) errno = ELIBACC;
  return loaded;
}

}  // namespace

gfx::Canvas render(const gfx::Drawing& drawing, int width, int height, int min_advance) {
  const Functions* f = functions();
  return f ? f->render(drawing, width, height, min_advance) : gfx::Canvas{};
}

}  // namespace vec
