// The screen preview of the plot.
#pragma once

// The view command: draws the workspace on the graphics screen, waits for a
// key and rebuilds the text screen.
void screenplot();
