// Fuzz target: any mix of window, cursor, clearing and output operations,
// with arbitrary bytes as text, keeps the screen model in bounds and every
// wide character whole: its left cell followed by its right half, and no
// right half without it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/utf8.h"
#include "platform/console/console.h"

namespace {

void check_wide_characters() {
  for (const auto& row : console::screen().cells) {
    for (int c = 0; c < console::COLS; ++c) {
      const bool wide = row[c].ch != console::RIGHT_HALF && base::utf8::width(row[c].ch) == 2;
      const bool half_next = c + 1 < console::COLS && row[c + 1].ch == console::RIGHT_HALF;
      if (wide != half_next) std::abort();
      if (c == 0 && row[c].ch == console::RIGHT_HALF) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  console::reset();
  size_t i = 0;
  auto next = [&]() -> int { return i < size ? data[i++] : 0; };
  while (i < size) {
    switch (next() % 6) {
      case 0: {
        int l = next() % 90, t = next() % 30, r = next() % 90, b = next() % 30;
        console::window(l, t, r, b);
        break;
      }
      case 1: console::gotoxy(next() % 90, next() % 30); break;
      case 2: console::clrscr(); break;
      case 3: console::clreol(); break;
      case 4: console::textbackground(next()); break;
      default: {
        size_t n = static_cast<size_t>(next()) % 200;
        std::string text(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
        i += text.size();
        console::cputs(text);
      }
    }
  }
  console::screen_text();
  check_wide_characters();
  return 0;
}
