// The braille fallback: dots from the exact raster of the shapes, rows
// through the row map, then the texts placed one by one in drawing order.
#include "platform/braille.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rowmap.h"
#include "platform/utf8.h"

namespace braille {
namespace {

constexpr int DOTS_X = con::COLS * 2, DOTS_Y = con::ROWS * 4;

// Braille dot bits by position in the 2 x 4 cell: [row][column].
constexpr char32_t DOT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

gfx::Drawing shapes_only(const gfx::Drawing& d) {
  gfx::Drawing out{d.width, d.height, {}, d.coords};
  for (const gfx::Primitive& p : d.items)
    if (p.shape != gfx::Shape::Text) out.items.push_back(p);
  return out;
}

void draw_dots(const gfx::Drawing& d, const gfx::RowMap& rows, con::Screen& s) {
  const gfx::Canvas c = gfx::rasterize(shapes_only(d));
  std::vector<uint8_t> lit(static_cast<size_t>(DOTS_X) * DOTS_Y, 0);
  for (int y = 0; y < c.height; ++y) {
    const int dy = static_cast<int>(std::floor(rows(y + 0.5)));
    if (dy < 0 || dy >= DOTS_Y) continue;
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y)) lit[static_cast<size_t>(dy) * DOTS_X + static_cast<size_t>(1LL * x * DOTS_X / c.width)] = 1;
  }
  for (int row = 0; row < con::ROWS; ++row) {
    for (int col = 0; col < con::COLS; ++col) {
      char32_t bits = 0;
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k)
          if (lit[static_cast<size_t>(row * 4 + r) * DOTS_X + static_cast<size_t>(col * 2 + k)]) bits |= DOT[r][k];
      if (bits) s.cells[row][col].ch = 0x2800 + bits;
    }
  }
}

// A text on the screen: the cells of its non-blank part, and its middle in
// the drawing (which decides what lies above what).
struct Placed {
  int row, from, to;  // columns from..to-1
  double middle;
};

// The characters of a text, controls shown as "?".
std::vector<char32_t> characters(const std::string& text) {
  std::vector<char32_t> chars;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += utf8::decode(text, i, cp);
    chars.push_back(cp < 32 || cp == 127 ? U'?' : cp);
  }
  return chars;
}

// A text ready to be placed: its characters and the columns of its
// non-blank part, moved onto the screen.
struct Item {
  std::vector<char32_t> chars;
  long first = 0;
  int from = 0, width = 0;
  double middle = 0, dot = 0;
};

class Texts {
 public:
  Texts(const gfx::Drawing& d, const gfx::RowMap& rows, con::Screen& s) : d_(d), rows_(rows), s_(s) {}

  // Texts of one drawing row that follow each other (the x axis numbers, a
  // legend marker and its text) move together when they can.
  void place(const std::vector<gfx::Text>& group) {
    std::vector<Item> items;
    for (const gfx::Text& t : group)
      if (Item item; prepare(t, item)) items.push_back(std::move(item));
    if (items.empty()) return;
    for (bool ordered : {true, false}) {
      if (const int row = find(items, ordered); row >= 0) {
        for (const Item& item : items) write(item, row);
        return;
      }
    }
    for (const Item& item : items) {
      int row = find({item}, true);
      if (row < 0) row = find({item}, false);
      if (row >= 0) write(item, row);
    }
  }

 private:
  const gfx::Drawing& d_;
  const gfx::RowMap& rows_;
  con::Screen& s_;
  std::vector<Placed> placed_;

  // False for a text that is blank or lies off the drawing altogether (the
  // raster shows none of it either).
  bool prepare(const gfx::Text& t, Item& item) const {
    item.chars = characters(t.text);
    const auto blank = [](char32_t ch) { return ch == U' '; };
    item.first = std::find_if_not(item.chars.begin(), item.chars.end(), blank) - item.chars.begin();
    const long last = item.chars.rend() - std::find_if_not(item.chars.rbegin(), item.chars.rend(), blank);
    if (item.first >= last) return false;
    const long long left = t.x + 8LL * item.first, right = t.x + 8LL * last;
    item.middle = gfx::text_middle(t.y);
    if (right <= 0 || left >= d_.width || item.middle < 0 || item.middle >= d_.height) return false;
    item.dot = rows_(item.middle);
    if (item.dot < 0 || item.dot >= DOTS_Y) return false;
    item.width = static_cast<int>(std::min<long>(last - item.first, con::COLS));
    // The cell nearest the text's left edge, then moved onto the screen.
    const auto at = static_cast<long long>(std::floor(static_cast<double>(left) * con::COLS / d_.width + 0.5));
    item.from = static_cast<int>(std::clamp<long long>(at, 0, con::COLS - item.width));
    return true;
  }

  // The row nearest the items' own where all of them are free, keeping the
  // vertical order or not; -1 when there is none.
  int find(const std::vector<Item>& items, bool ordered) const {
    const int row0 = static_cast<int>(items.front().dot) / 4;
    for (int k = 0; k < 2 * con::ROWS; ++k) {
      const int row = row0 + (k % 2 ? (k + 1) / 2 : -(k / 2));
      if (row < 0 || row >= con::ROWS) continue;
      bool ok = true;
      for (size_t i = 0; i < items.size() && ok; ++i) {
        const Item& it = items[i];
        ok = free(row, it.from, it.from + it.width, ordered ? it.middle : NAN);
        for (size_t j = 0; j < i && ok; ++j) ok = items[j].from >= it.from + it.width || it.from >= items[j].from + items[j].width;
      }
      if (ok) return row;
    }
    return -1;
  }

  void write(const Item& item, int row) {
    for (int c = 0; c < item.width; ++c) s_.cells[row][item.from + c].ch = item.chars[static_cast<size_t>(item.first + c)];
    placed_.push_back({row, item.from, item.from + item.width, item.middle});
  }

  // No placed text shares a cell with it, and every one that shares its
  // columns stays on the side of it where the drawing has it (no order for a
  // middle of NaN).
  bool free(int row, int from, int to, double middle) const {
    for (const Placed& p : placed_) {
      if (p.from >= to || from >= p.to) continue;
      if (p.row == row) return false;
      if (std::isnan(middle)) continue;
      if (middle > p.middle && row < p.row) return false;
      if (middle < p.middle && row > p.row) return false;
    }
    return true;
  }
};

// Runs of texts that follow each other in the same drawing row.
std::vector<std::vector<gfx::Text>> row_groups(const std::vector<gfx::Text>& texts) {
  std::vector<std::vector<gfx::Text>> groups;
  for (const gfx::Text& t : texts) {
    if (groups.empty() || groups.back().back().y != t.y) groups.emplace_back();
    groups.back().push_back(t);
  }
  return groups;
}

bool has_word(const std::vector<gfx::Text>& group) {
  return std::any_of(group.begin(), group.end(), [](const gfx::Text& t) {
    const size_t first = t.text.find_first_not_of(' '), last = t.text.find_last_not_of(' ');
    return first != std::string::npos && last > first;
  });
}

}  // namespace

con::Screen render(const gfx::Drawing& drawing) {
  con::Screen s;
  for (auto& row : s.cells)
    for (auto& cell : row) cell = {U' ', 15, 0, false};
  if (drawing.width <= 0 || drawing.height <= 0) return s;
  const gfx::RowMap rows(drawing, DOTS_Y, {2, 2});
  draw_dots(drawing, rows, s);
  // Groups that hold a word (labels, numbers, titles, legend entries) come
  // first; single characters that mark points then find room around them.
  Texts texts(drawing, rows, s);
  const std::vector<std::vector<gfx::Text>> groups = row_groups(drawing.texts());
  for (bool words : {true, false})
    for (const std::vector<gfx::Text>& g : groups)
      if (has_word(g) == words) texts.place(g);
  return s;
}

}  // namespace braille
