// The full layout of the screen plot on its 640 x 480 page, which the
// automatic legend is placed on as well.
#pragma once

#include "src/workspace.h"

namespace layout {

inline constexpr int WIDTH = 640, HEIGHT = 480;
// The frame: x from LEFT to RIGHT, y from TOP down to BOTTOM.
inline constexpr int LEFT = 65, RIGHT = 639, TOP = 15, BOTTOM = 445;
inline constexpr int CELL = 8;   // the font's character cell
inline constexpr int ROW = 12;   // one legend row per data set
inline constexpr int TEXT = 20;  // a legend text starts this far right of the entry
inline constexpr int MARK = 5;   // a legend line starts this far left of it

// What the legend covers: its widest text in pixels and its rows, down to
// the last data set with points (an empty data set keeps its row).
struct Legend {
  double text = 0;
  int rows = 0;
};
Legend legend(const Workspace& w);

}  // namespace layout
