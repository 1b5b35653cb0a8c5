// The braille fallback: dots from the exact raster of the shapes, rows
// through the row map, then the texts placed as characters (textplace.h).
#include "platform/console/braille.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/graphics/rowmap.h"
#include "platform/graphics/textplace.h"

namespace console::braille {
namespace {

constexpr int DOTS_X = console::COLS * 2, DOTS_Y = console::ROWS * 4;

// Braille dot bits by position in the 2 x 4 cell: [row][column].
constexpr char32_t DOT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

graphics::Drawing shapes_only(const graphics::Drawing& d) {
  graphics::Drawing out{d.width, d.height, {}, d.coords, d.clip};
  for (const graphics::Primitive& p : d.items)
    if (p.shape != graphics::Shape::Text) out.items.push_back(p);
  return out;
}

void draw_dots(const graphics::Drawing& d, const graphics::RowMap& rows, console::Screen& s) {
  const graphics::Canvas c = graphics::rasterize(shapes_only(d));
  std::vector<uint8_t> lit(static_cast<size_t>(DOTS_X) * DOTS_Y, 0);
  for (int y = 0; y < c.height; ++y) {
    const int dy = static_cast<int>(std::floor(rows(y + 0.5)));
    if (dy < 0 || dy >= DOTS_Y) continue;
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y)) lit[static_cast<size_t>(dy) * DOTS_X + static_cast<size_t>(1LL * x * DOTS_X / c.width)] = 1;
  }
  for (int row = 0; row < console::ROWS; ++row) {
    for (int col = 0; col < console::COLS; ++col) {
      char32_t bits = 0;
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k)
          if (lit[static_cast<size_t>(row * 4 + r) * DOTS_X + static_cast<size_t>(col * 2 + k)]) bits |= DOT[r][k];
      if (bits) s.cells[row][col].ch = 0x2800 + bits;
    }
  }
}

// The cells of a text: its characters as the console places them (a wide
// one in two cells), controls shown as "?".
std::vector<char32_t> characters(const std::string& text) {
  std::vector<char32_t> cells;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += base::utf8::decode(text, i, cp);
    if (base::utf8::control(cp)) cp = U'?';
    const int width = base::utf8::width(cp);
    if (width > 0) cells.push_back(cp);
    if (width == 2) cells.push_back(console::RIGHT_HALF);
  }
  return cells;
}

// A text ready to be placed: its cells, those of its non-blank part moved
// onto the screen, and the row its middle falls on.
struct Item {
  std::vector<char32_t> chars;
  long first = 0;
  int from = 0, width = 0, row = 0;
  int end = 0;  // the cell after the one where the text ends in the drawing
  double middle = 0;
};

// Characters are wider, for the screen's scale, than the drawing's 8-pixel
// ones, so a text reaches past the cell where its drawing ends (end). Where
// it would cover dots or a text written before in its row (a y number the
// frame, a legend text the right border), it moves left over blank cells,
// and what still overhangs them is cut.
void keep_off_shapes(const console::Screen& s, int row, Item& item) {
  const auto& cells = s.cells[row];
  const auto dotted = [&](int c) { return cells[c].ch != U' '; };
  int stop = std::max(item.end, item.from);
  while (stop < item.from + item.width && !dotted(stop)) ++stop;
  if (stop >= item.from + item.width) return;
  while (item.from > 0 && item.from + item.width > stop && !dotted(item.from - 1)) --item.from;
  item.width = std::max(1, std::min(item.width, stop - item.from));
}

// False for a text that is blank or lies off the drawing altogether (the
// raster shows none of it either).
bool prepare(const graphics::Drawing& d, const graphics::RowMap& rows, const graphics::Text& t, Item& item) {
  item.chars = characters(t.text);
  const auto blank = [](char32_t ch) { return ch == U' '; };
  item.first = std::find_if_not(item.chars.begin(), item.chars.end(), blank) - item.chars.begin();
  const long last = item.chars.rend() - std::find_if_not(item.chars.rbegin(), item.chars.rend(), blank);
  if (item.first >= last) return false;
  const long long left = t.x + 8LL * item.first, right = t.x + 8LL * last;
  item.middle = graphics::text_middle(t.y);
  if (right <= 0 || left >= d.width || item.middle < 0 || item.middle >= d.height) return false;
  const double dot = rows(item.middle);
  if (dot < 0 || dot >= DOTS_Y) return false;
  item.row = static_cast<int>(dot) / 4;
  item.width = static_cast<int>(std::min<long>(last - item.first, console::COLS));
  // The cell nearest the text's left edge, then moved onto the screen.
  const auto at = static_cast<long long>(std::floor(static_cast<double>(left) * console::COLS / d.width + 0.5));
  item.from = static_cast<int>(std::clamp<long long>(at, 0, console::COLS - item.width));
  item.end = static_cast<int>(std::ceil(static_cast<double>(right) * console::COLS / d.width));
  return true;
}

void draw_texts(const graphics::Drawing& d, const graphics::RowMap& rows, console::Screen& s) {
  const std::vector<graphics::Text> texts = d.texts();
  graphics::textplace::Placer placer(console::ROWS);
  for (const std::vector<size_t>& group : graphics::textplace::order(texts)) {
    std::vector<Item> items;
    std::vector<graphics::textplace::Box> boxes;
    for (size_t i : group) {
      Item item;
      if (!prepare(d, rows, texts[i], item)) continue;
      boxes.push_back({1.0 * item.row, 1, 1.0 * item.from, 1.0 * (item.from + item.width), item.middle});
      items.push_back(std::move(item));
    }
    const std::vector<std::optional<double>> shifts = placer.place(boxes);
    for (size_t k = 0; k < items.size(); ++k) {
      if (!shifts[k]) continue;
      const int row = items[k].row + static_cast<int>(std::lround(*shifts[k]));
      keep_off_shapes(s, row, items[k]);
      for (int c = 0; c < items[k].width; ++c)
        s.cells[row][items[k].from + c].ch = items[k].chars[static_cast<size_t>(items[k].first + c)];
      console::Cell& end = s.cells[row][items[k].from + items[k].width - 1];
      const size_t after = static_cast<size_t>(items[k].first + items[k].width);
      if (after < items[k].chars.size() && items[k].chars[after] == console::RIGHT_HALF)
        end.ch = U' ';  // half a character cut off
    }
  }
}

}  // namespace

console::Screen render(const graphics::Drawing& drawing) {
  console::Screen s;
  for (auto& row : s.cells)
    for (auto& cell : row) cell = {U' ', 15, 0, false};
  if (drawing.width <= 0 || drawing.height <= 0) return s;
  const graphics::RowMap rows(drawing, DOTS_Y, {2, 2});
  draw_dots(drawing, rows, s);
  draw_texts(drawing, rows, s);
  return s;
}

}  // namespace console::braille
