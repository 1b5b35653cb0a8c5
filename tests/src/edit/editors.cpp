/*
 * Sets up the key script and workspace for an editor, runs it, and reads the highlighting back
 * from the console's cells; begin goes before fill, because it runs initialize.
 */
#include "editors.h"

#include "platform/console/console.h"
#include "src/workspace.h"
#include "support/harness.h"

namespace editors {

void begin(const std::string& keys) {
  harness::start(keys);
  initialize();
}

void fill(int n, int count) {
  Points& p = ws.edit(n);
  p = {};
  for (int k = 1; k <= count; ++k) {
    p.x.push_back(k);
    p.y.push_back(1000 + k);
  }
}

std::string lit() {
  std::string out;
  const console::Screen& s = console::screen();
  for (int r = 0; r < console::ROWS; ++r) {
    for (int c = 0; c < console::COLS; ++c) {
      // A run starts at a reverse cell with none to its left, so columns 3 to 5 of the top row
      // give a single "1:3-5".
      if (!s.cells[r][c].reverse || (c > 0 && s.cells[r][c - 1].reverse)) continue;
      int last = c;
      while (last + 1 < console::COLS && s.cells[r][last + 1].reverse) ++last;
      if (!out.empty()) out += ' ';
      out += std::to_string(r + 1) + ":" + std::to_string(c + 1) + "-" + std::to_string(last + 1);
    }
  }
  return out;
}

bool finishes(void (*editor)()) {
  try {
    editor();
  } catch (const console::KeysExhausted&) {
    // Other exceptions pass through to the test.
    return false;
  }
  return true;
}

}  // namespace editors
