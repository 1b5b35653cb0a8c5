// The plot as an HP-GL file.
#pragma once

// The main-menu command h: asks for a file name and writes the plot; Esc at
// the name cancels without a word.
void plotterplot();
// Writes the plot of the workspace to fname; false when the file could not be
// created or written (an earlier file of that name is then left as it was).
bool writehpgl(const char* fname);
