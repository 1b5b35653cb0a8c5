// The fits' numbers in double precision behind the float fields abb and sx of
// the workspace: the fits compute in double, and the workspace receives the
// values as floats. The double coefficients are kept for the curve points,
// whose sums would lose digits to float coefficients at high orders.
#pragma once

// An augmented system, rows and columns used from index 1 like abb.
using Matrix = double[17][18];

// Whether v is finite and within the float range.
bool isfloat(double v);
// Copies rows 1..n, columns 1..n + 1 of a into abb as floats.
void putabb(const Matrix& a, int n);
// Stores s[1..n] into sx when every value is a float; otherwise writes
// "\n SOLUTION OUT OF RANGE!", leaves sx as it was and returns false.
bool putsx(const double* s, int n);
// Coefficient k: the double value stored with sx[k] while sx[k] still holds
// its rounding, else sx[k] itself.
double getsx(int k);
