// The plot as an HP-GL file.
#pragma once

// The main-menu command h: asks for a file name and writes the plot.
void plotterplot();
// Writes the plot of the workspace to fname; false when the file could not be
// created or written (an earlier file of that name is then left as it was).
bool writehpgl(const char* fname);
