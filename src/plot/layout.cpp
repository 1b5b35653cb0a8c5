// The legend's extent on the page.
#include "src/plot/layout.h"

#include <cmath>

#include "platform/base/utf8.h"

namespace layout {

Legend legend(const Workspace& w) {
  Legend out;
  for (int n = 0; n < 10; ++n) {
    if (w.nxy(n) < 1) continue;
    out.text = std::fmax(out.text, CELL * static_cast<double>(base::utf8::count(w.plbl[n])));
    out.rows = n + 1;
  }
  return out;
}

}  // namespace layout
