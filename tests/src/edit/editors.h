// What the editor tests share: a default workspace on a key script, data sets
// filled with recognisable points, and the reverse-video cells of the screen.
#pragma once

#include <string>

namespace editors {

// Starts the key script on the workspace as initialize leaves it.
void begin(const std::string& keys);
// Gives data set n the points k = 1..count with x = k and y = 1000 + k.
void fill(int n, int count);
// The runs of reverse-video cells, row by row, as "row:first-last" columns
// joined by blanks, e.g. "1:1-23 5:26-26".
std::string lit();
// Runs an editor to its end; false when the key script ran out first.
bool finishes(void (*editor)());

}  // namespace editors
