// The program's graphics:: functions: they open xydraw-vector.so (cairo and
// fontconfig) on first use and call its functions. Without the module a
// rendering is empty, errno is ELIBACC and terminal::modules::problem() says why.
#include <cerrno>

#include "platform/terminal/modules.h"
#include "platform/terminal/vector_module.h"

namespace graphics {
namespace {

const Functions* functions() {
  static const Functions* loaded = []() -> const Functions* {
    void* module = terminal::modules::open_module("xydraw-vector.so", "the scaled preview and --size");
    decltype(&xydraw_vector_functions) entry = nullptr;
    return module && terminal::modules::bind(module, entry, "xydraw_vector_functions") ? entry() : nullptr;
  }();
  if (!loaded) errno = ELIBACC;
  return loaded;
}

}  // namespace

graphics::Canvas render(const graphics::Drawing& drawing, int width, int height, int min_advance) {
  const Functions* f = functions();
  return f ? f->render(drawing, width, height, min_advance) : graphics::Canvas{};
}

graphics::Image render_smooth(const graphics::Drawing& drawing, const graphics::Palette& palette, int width,
                              int height) {
  const Functions* f = functions();
  return f ? f->render_smooth(drawing, palette, width, height) : graphics::Image{};
}

}  // namespace graphics
