// The least-squares fits of the workspace's data sets: polynomials, the
// logarithmic, exponential and power curves, the multiple linear regression
// over consecutive data sets, and the fitted curve as a data set. The solve
// is model.h's, in double precision from the stored points; sx receives the
// coefficients.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/fit/model.h"

// The refusal of a fit of data set d when it holds no points, else "".
std::string nopoints(int d);
// The fits of data set d, reading the workspace only; Fit::refused says why
// there is none (no points, too few different x values, a value outside the
// model's domain, a rank-deficient design, no convergence, coefficients
// beyond the double range). fitlog takes the kinds LOGARITHMIC to POWER_Y.
Fit fitpoly(int d, int o);
Fit fitlog(int fitype, int d);
Fit fitformula(std::shared_ptr<const Formula> formula, const std::vector<double>& start, int d);
// The regression of the y values of firstds on the x values of firstds to
// lastds at the points 1..nxy[firstds].
Fit fitregress(int firstds, int lastds);

// Fits a polynomial of order o to data set nds, coefficient of x^k into
// sx[k + 1]. Returns false, with the message written and sx unchanged, when
// there is no fit. rsquared receives R², NaN when it is not defined (all y
// values equal).
bool curvfit(int o, double& rsquared);
// The regression (fitregress) into sx, constant first; false as curvfit.
bool mlregress(int firstds, int lastds);
// Writes the curve of the fit as data set ndsnew: its values at the 100 x
// values of the x axis (evenly spaced along it, in log x on a log axis; the
// first one step above its lower limit), as computed (the drawing cuts them
// at the frame),
// the points where it is not defined or beyond the doubles left out;
// labelled as calcurvfit does. Returns the points written; with
// none, changes nothing.
int putcurve(const Fit& fit, int ndsnew, int op);
// putcurve, and with say a message when points are left out or none is defined.
int putcurve(const Fit& fit, int ndsnew, int op, bool say);
// putcurve of the fit that sx holds, of fit type fitype (1 polynomial of
// order op, 2 logarithmic, 3 exponential, 4 power), with the messages.
// Returns the points written.
int calcurvfit(int fitype, int ndsnew, int op);
