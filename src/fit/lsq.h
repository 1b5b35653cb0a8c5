// The least-squares fits: polynomials by their normal equations, the multiple
// linear regression over consecutive data sets, and the fitted curve as a
// data set. The sums, the solve and R² are computed in double precision from
// the stored float points; coefficients, R² and curve points are stored as
// floats.
#pragma once

// Whether data set nds has at least o + 1 different x values, as a polynomial
// of order o needs; writes the message when not.
bool enoughx(int o);
// Fits a polynomial of order o to data set nds, coefficient of x^k into
// sx[k + 1]. Returns false, with a message written and sx unchanged, when the
// power sums leave the double range or no unique solution is found. rsquared
// receives R², NaN when it is not defined (all y values equal).
bool curvfit(int o, float& rsquared);
// The regression of the y values of firstds on the x values of firstds to
// lastds (firstds <= lastds), constant into sx[1]; false as gauss.
bool mlregress(int firstds, int lastds);
// Writes the curve of fit type fitype (1 polynomial of order op, 2 logarithmic,
// 3 exponential, 4 power) from sx as 100 points of data set ndsnew over the x
// axis, clamped to the y axis, and labels it. When a point of the curve has
// no finite value, writes the message, changes nothing and returns false.
bool calcurvfit(int fitype, int ndsnew, int op);
