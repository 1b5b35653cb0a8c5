#include "src/undo.h"

#include <cstring>
#include <deque>

namespace undo {
namespace {

struct Step {
  Workspace before, after;
  std::string what;
};

std::deque<Step> done;    // oldest first
std::deque<Step> undone;  // the last undone at the back
Workspace now;            // the base

template <typename T>
bool equal(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// w as it was on one side of a step (to), keeping the menu state of w, and its
// file name unless the step itself named another file (a read, a restart).
void take(Workspace& w, const Workspace& to, const Workspace& other) {
  Workspace kept = w;
  w = to;
  if (std::strcmp(to.infilnam, other.infilnam) == 0) std::memcpy(w.infilnam, kept.infilnam, sizeof w.infilnam);
  std::memcpy(w.menu1, kept.menu1, sizeof w.menu1);
  std::memcpy(w.menu2, kept.menu2, sizeof w.menu2);
  w.choice = kept.choice;
}

}  // namespace

bool same_set(const Workspace& a, const Workspace& b, int n) {
  for (int i = 0; i <= 100; ++i)
    if (!equal(a.x[i][n], b.x[i][n]) || !equal(a.y[i][n], b.y[i][n])) return false;
  return a.nxy[n] == b.nxy[n] && std::strcmp(a.plbl[n], b.plbl[n]) == 0 && equal(a.pf[n], b.pf[n]) &&
         a.ps[n] == b.ps[n];
}

bool same_form(const Workspace& a, const Workspace& b) {
  return std::strcmp(a.title, b.title) == 0 && std::strcmp(a.xlabel, b.xlabel) == 0 &&
         std::strcmp(a.ylabel, b.ylabel) == 0 && a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin &&
         a.ymax == b.ymax && equal(a.xint, b.xint) && equal(a.yint, b.yint) && equal(a.legpos, b.legpos);
}

bool same(const Workspace& a, const Workspace& b) {
  for (int n = 0; n < 10; ++n)
    if (!same_set(a, b, n)) return false;
  return same_form(a, b);
}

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
