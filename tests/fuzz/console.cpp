// Fuzz target: any mix of window, cursor, clearing and output operations,
// with arbitrary bytes as text, keeps the screen model in bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  con::reset();
  size_t i = 0;
  auto next = [&]() -> int { return i < size ? data[i++] : 0; };
  while (i < size) {
    switch (next() % 6) {
      case 0: {
        int l = next() % 90, t = next() % 30, r = next() % 90, b = next() % 30;
        con::window(l, t, r, b);
        break;
      }
      case 1: con::gotoxy(next() % 90, next() % 30); break;
      case 2: con::clrscr(); break;
      case 3: con::clreol(); break;
      case 4: con::textbackground(next()); break;
      default: {
        size_t n = static_cast<size_t>(next()) % 200;
        std::string text(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
        i += text.size();
        con::cputs(text.c_str());
      }
    }
  }
  con::screen_text();
  return 0;
}
