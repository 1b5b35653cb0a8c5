// Placing a drawing's texts on a target where they are larger, for its scale,
// than the drawing's 8 x 8 cells (a character grid, a small image): a text
// keeps its place when it can, and otherwise moves up or down as little as
// needed to cover no text placed before it, staying on the side (above or
// below) of every text it shares columns with where the drawing has it.
#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/graphics.h"

namespace graphics::textplace {

// A text's box on the target, and its middle in the drawing (its order).
struct Box {
  double top, height;
  double left, right;
  double middle;
};

// The order of placement: runs of texts that follow each other in one
// drawing row (the x axis numbers, a legend marker and its text) form a
// group; groups that hold a word (two characters or more) come first, so that
// labels, numbers and titles keep their places and the single characters
// that mark points find room around them. Indices into texts.
std::vector<std::vector<size_t>> order(const std::vector<graphics::Text>& texts);

class Placer {
 public:
  // Boxes stay within rows 0..rows.
  explicit Placer(double rows) : rows_(rows) {}
  // The shift (added to every box's top) that places the group, keeping the
  // order if it can, else only free of other texts; the boxes are then taken
  // as placed. A group that fits nowhere is tried box by box; shifts[i] is
  // empty for a box that fits nowhere at all.
  std::vector<std::optional<double>> place(const std::vector<Box>& group);

 private:
  double rows_;
  std::vector<Box> placed_;

  std::optional<double> fit(const std::vector<Box>& group, bool ordered) const;
  bool free(const Box& b, bool ordered) const;
};

}  // namespace graphics::textplace
