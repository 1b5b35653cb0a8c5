// The two looks of a plot: as on the screen (light on black, every pen in the
// drawing colour) and for print (dark on a white page, a colour per pen).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/graphics/graphics.h"

namespace graphics {

enum class Style { Screen, Print };

// "screen" or "print"; none for anything else.
std::optional<Style> parse_style(std::string_view name);

using Palette = uint8_t[16][3];

// The colours of a style by colour index; index 0 is the background.
const Palette& palette(Style style);

// The drawing in a style: as it is for the screen; for print every primitive
// takes the colour of its pen from the table of print pens (pen 1 black, 2
// red, 3 blue, 4 green, 5 magenta, 6 cyan, 7 brown, 8 orange, 9 black again
// and so on), and what belongs to no pen is black.
Drawing styled(const Drawing& drawing, Style style);

}  // namespace graphics
