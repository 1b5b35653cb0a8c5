// The fit behind the coefficients sx of the workspace: the screen shows sx,
// while the curve is evaluated from the fit's own centred form for as long as
// sx still holds that fit's coefficients.
#pragma once

#include "src/fit/model.h"

// Stores the fit's coefficients into sx[1..p] when every one is 0 or a
// normal double and keeps the fit; otherwise writes "\n SOLUTION OUT OF RANGE!", leaves sx as
// it was and returns false.
bool putsx(const Fit& fit);
// The fit of type fitype (and p coefficients) that sx holds: the one stored
// by putsx while sx still holds its coefficients, else the model of sx itself.
Fit sxfit(int fitype, int p);
