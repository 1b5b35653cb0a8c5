// Print colours follow a plotter's pen carousel: the first pen black, then
// colours that stay apart on paper and for most readers with a colour vision
// deficiency (red and green are kept dark and differ in lightness too).
#include "platform/graphics/style.h"

namespace graphics {
namespace {

constexpr int PRINT_PENS = 8;

// Index 0 the page, 1 black, then pens 2 to 8.
const Palette PRINT = {
    {255, 255, 255}, {0, 0, 0}, {204, 0, 0}, {0, 68, 204}, {0, 136, 0}, {170, 0, 170}, {0, 153, 170}, {136, 85, 34},
    {238, 119, 0},   {0, 0, 0}, {0, 0, 0},   {0, 0, 0},    {0, 0, 0},   {0, 0, 0},     {0, 0, 0},     {0, 0, 0},
};

uint8_t print_colour(uint8_t pen) { return static_cast<uint8_t>(pen == 0 ? 1 : 1 + (pen - 1) % PRINT_PENS); }

}  // namespace

std::optional<Style> parse_style(std::string_view name) {
  if (name == "screen") return Style::Screen;
  if (name == "print") return Style::Print;
  return std::nullopt;
}

const Palette& palette(Style style) { return style == Style::Print ? PRINT : PALETTE; }

Drawing styled(const Drawing& drawing, Style style) {
  Drawing out = drawing;
  if (style == Style::Print)
    for (Primitive& p : out.items) p.colour = print_colour(p.pen);
  return out;
}

}  // namespace graphics
