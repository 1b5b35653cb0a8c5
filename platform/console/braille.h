// The character fallback for terminals that show no images: the drawing in
// 80 x 25 cells of braille dots, its texts as real characters.
#pragma once

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"

namespace console::braille {

// White on black. Each cell holds 2 x 4 dots; a dot is lit when a pixel of
// the drawing's shapes (not its texts) lies under it, so one-pixel lines
// survive. The texts above and below the shapes get rows of their own (see
// rowmap.h). Every text is written in the row and columns its middle falls
// on, moved only as far as needed: into the screen when it would stick out,
// and to the nearest row where it covers no other text and stays on the same
// side (above or below) of every text it shares columns with; a text that
// stops short of a shape in the drawing but would reach it in characters
// moves left over blank cells, else is cut there. Blanks around a text leave
// the dots; blanks inside it are written.
console::Screen render(const graphics::Drawing& drawing);

}  // namespace console::braille
