// The table of pens, line types, plot characters or symbols and plot modes.
#pragma once

// Lists the data sets that have points with their four codes; the arrows move
// the cursor over the codes and a key overtypes the code under it.
void plotterparam();
