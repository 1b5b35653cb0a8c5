// Text placement: the nearest free position of a box lies at its own place,
// against an edge of a box already placed, or against an edge of the target,
// so only those shifts are tried, nearest first.
#include "platform/graphics/textplace.h"

#include <algorithm>
#include <cmath>

namespace graphics::textplace {
namespace {

// Slack for edge comparisons: boxes that only touch, or whose edges differ by rounding once a
// shift has been added, count as apart.
constexpr double EPS = 1e-9;

bool share_columns(const Box& a, const Box& b) { return a.left < b.right - EPS && b.left < a.right - EPS; }

bool overlap(const Box& a, const Box& b) {
  return share_columns(a, b) && a.top < b.top + b.height - EPS && b.top < a.top + a.height - EPS;
}

bool has_word(const graphics::Text& t) {
  const size_t first = t.text.find_first_not_of(' '), last = t.text.find_last_not_of(' ');
  return first != std::string::npos && last > first;
}

}  // namespace

std::vector<std::vector<size_t>> order(const std::vector<graphics::Text>& texts) {
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < texts.size(); ++i) {
    // Compares only with the text just before it in the list, so rows 5, 5, 9, 5 give the groups
    // {0, 1}, {2} and {3}.
    if (groups.empty() || texts[groups.back().back()].y != texts[i].y) groups.emplace_back();
    groups.back().push_back(i);
  }
  // Stable, so both halves keep the drawing's order, which decides who gives way: later groups
  // move around earlier ones.
  std::stable_partition(groups.begin(), groups.end(), [&](const std::vector<size_t>& g) {
    return std::any_of(g.begin(), g.end(), [&](size_t i) { return has_word(texts[i]); });
  });
  return groups;
}

std::vector<std::optional<double>> Placer::place(const std::vector<Box>& group) {
  std::vector<std::optional<double>> shifts(group.size());
  auto take = [&](size_t i, double shift) {
    shifts[i] = shift;
    Box b = group[i];
    b.top += shift;
    placed_.push_back(b);
  };
  // One shift for the whole group keeps its texts in a row. The ordered pass goes through all
  // shifts first, so a far place that keeps the order beats a nearer one that breaks it.
  for (bool ordered : {true, false}) {
    if (const std::optional<double> shift = fit(group, ordered)) {
      for (size_t i = 0; i < group.size(); ++i) take(i, *shift);
      return shifts;
    }
  }
  // Each box is taken before the next is fitted, so the members avoid one another too. One that
  // fits nowhere is not added to placed_ and blocks nothing.
  for (size_t i = 0; i < group.size(); ++i) {
    std::optional<double> shift = fit({group[i]}, true);
    if (!shift) shift = fit({group[i]}, false);
    if (shift) take(i, *shift);
  }
  return shifts;
}

std::optional<double> Placer::fit(const std::vector<Box>& group, bool ordered) const {
  // Members move together, so no shift could part two that overlap.
  for (size_t i = 0; i < group.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (overlap(group[i], group[j])) return std::nullopt;
  // With 20 rows, a box at top 5, height 2, over a placed one at top 4, height 2, tries 0, 1, -3,
  // -5, 13. Shift 0 overlaps; 1 just touches and is taken, unless the box belongs above, which
  // leaves -3.
  std::vector<double> shifts{0};
  for (const Box& b : group) {
    shifts.push_back(-b.top);
    shifts.push_back(rows_ - b.top - b.height);
    for (const Box& p : placed_) {
      if (!share_columns(b, p)) continue;
      shifts.push_back(p.top + p.height - b.top);
      shifts.push_back(p.top - b.top - b.height);
    }
  }
  // Nearest first; of two as near, the one downwards.
  std::sort(shifts.begin(), shifts.end(),
            [](double a, double b) { return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a > b; });
  for (double shift : shifts) {
    bool ok = true;
    for (size_t i = 0; i < group.size() && ok; ++i) {
      Box b = group[i];
      b.top += shift;
      ok = b.top >= -EPS && b.top + b.height <= rows_ + EPS && free(b, ordered);
    }
    if (ok) return shift;
  }
  return std::nullopt;
}

bool Placer::free(const Box& b, bool ordered) const {
  for (const Box& p : placed_) {
    if (!share_columns(b, p)) continue;
    if (overlap(b, p)) return false;
    // Texts with equal middles have no order to keep.
    if (ordered && ((b.middle > p.middle && b.top < p.top) || (b.middle < p.middle && b.top > p.top))) return false;
  }
  return true;
}

}  // namespace graphics::textplace
