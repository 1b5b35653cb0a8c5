// The plot-parameters submenu and its forms: axes, title and legend; the
// data-set labels.
#pragma once

// The submenu "CHANGES TO PLOT PARAMETERS".
void labandleg();
