#include "src/undo.h"

#include <cstring>
#include <deque>
#include <unordered_set>

namespace undo {
namespace {

struct Step {
  Workspace before, after;
  std::string what;
};

std::deque<Step> done;    // oldest first
std::deque<Step> undone;  // the last undone at the back
Workspace now;            // the base

// The point storage of the history, each counted once.
size_t held() {
  std::unordered_set<const Points*> seen;
  size_t total = 0;
  const auto count = [&](const Workspace& w) {
    for (int n = 0; n < 10; ++n) {
      const Points& p = w.points(n);
      if (seen.insert(&p).second) total += (p.x.capacity() + p.y.capacity()) * sizeof(double);
    }
  };
  count(now);
  for (const auto* steps : {&done, &undone})
    for (const Step& step : *steps) {
      count(step.before);
      count(step.after);
    }
  return total;
}

// w as it was on one side of a step (to), keeping the menu state of w, and its
// file unless the step itself named another file (a read, a restart).
void take(Workspace& w, const Workspace& to, const Workspace& other) {
  Workspace kept = w;
  w = to;
  if (std::strcmp(to.infilnam, other.infilnam) == 0 && to.path == other.path) {
    std::memcpy(w.infilnam, kept.infilnam, sizeof w.infilnam);
    w.path = kept.path;
  }
  std::memcpy(w.menu1, kept.menu1, sizeof w.menu1);
  std::memcpy(w.menu2, kept.menu2, sizeof w.menu2);
  w.choice = kept.choice;
}

}  // namespace

bool same_set(const Workspace& a, const Workspace& b, int n) {
  return same_points(a, b, n) && settings::same_set(a, b, n);
}

bool same_form(const Workspace& a, const Workspace& b) { return settings::same(a, b, settings::Group::Form); }

bool same(const Workspace& a, const Workspace& b) { return same_data(a, b); }

size_t steps() { return done.size(); }
size_t bytes() { return held(); }

void reset(const Workspace& w) {
  done.clear();
  undone.clear();
  now = w;
}

const Workspace& base() { return now; }

bool record(const Workspace& w, const std::string& what) {
  const bool changed = !same(now, w);
  if (changed) {
    if (done.size() == DEPTH) done.pop_front();
    done.push_back({now, w, what});
    undone.clear();
  }
  now = w;
  while (changed && done.size() > 1 && held() > BUDGET) done.pop_front();
  return changed;
}

namespace {

// Moves the last step of from to the end of to and gives w the data of the
// step's side: before it when undoing, after it when redoing.
bool shift(std::deque<Step>& from, std::deque<Step>& to, bool undoing, Workspace& w, std::string& what) {
  if (from.empty()) return false;
  to.push_back(std::move(from.back()));
  from.pop_back();
  const Step& step = to.back();
  take(w, undoing ? step.before : step.after, undoing ? step.after : step.before);
  what = step.what;
  now = w;
  return true;
}

}  // namespace

bool back(Workspace& w, std::string& what) { return shift(done, undone, true, w, what); }
bool forward(Workspace& w, std::string& what) { return shift(undone, done, false, w, what); }

}  // namespace undo
