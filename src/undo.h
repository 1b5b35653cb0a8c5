// The history of the workspace's changes, for undo and redo. Each step keeps
// copies of the workspace before and after one change and a few words that
// say what the change was. The copies share the points of every data set the
// step did not change, so a step costs what it changed.
#pragma once

#include <cstddef>
#include <string>

#include "src/workspace.h"

namespace undo {

// Steps kept; beyond it the oldest is forgotten.
inline constexpr size_t DEPTH = 100;
// The bytes of point storage the history may hold, each storage counted
// once however many copies share it; beyond it the oldest steps are
// forgotten (the last step always stays). The workspace itself counts: ten
// full data sets take 16 MB, so the history keeps about ten changes of
// full sets besides, and a session stays within three times its data.
inline constexpr size_t BUDGET = size_t{32} << 20;

// Whether data set n holds the same points, label and plot style in a and b.
bool same_set(const Workspace& a, const Workspace& b, int n);
// Whether the axes, title and legend are the same.
bool same_form(const Workspace& a, const Workspace& b);
// Whether a and b hold the same data (same_data).
bool same(const Workspace& a, const Workspace& b);
// The steps that can be undone, and the bytes of point storage the history
// holds (the base included).
size_t steps();
size_t bytes();

// Starts the history at w, with nothing to undo or redo.
void reset(const Workspace& w);
// The workspace the next change is measured from: the one after the last step.
const Workspace& base();
// Records the change from base() to w as a step named what, unless w holds the
// same data; w becomes the base and the steps undone are forgotten. Returns
// whether a step was recorded.
bool record(const Workspace& w, const std::string& what);
// Puts the data of w back as it was before the last step (after the last
// step undone) and gives that step's name; false, w untouched, when there is
// none. The menu state of w stays, and so does its file name unless the step
// changed it (a read, a restart).
bool back(Workspace& w, std::string& what);
bool forward(Workspace& w, std::string& what);

}  // namespace undo
