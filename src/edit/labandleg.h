// The plot-parameters submenu and its forms: axes, title and legend; the
// data-set labels.
#pragma once

// The submenu "CHANGES TO PLOT PARAMETERS".
void labandleg();
// The form of axis limits, intervals and labels, title and legend position.
void modinfo();
// The labels of the data sets that have points.
void changlab();
