// The linear solver of the fits: Gaussian elimination with row exchanges and
// back substitution, in double precision.
#pragma once

#include "src/fit/solution.h"

// Solves the o + 1 unknowns of the augmented system a (rows 1..o + 1, right-hand
// side in column o + 2), reducing it in place and copying it into abb. The pivot
// of each column is the first row from the diagonal down whose entry reaches
// 1e-10 in magnitude. On success stores the solution into sx and returns true;
// when no unique solution is found writes "\n NO UNIQUE SOLUTION!" and returns
// false with sx unchanged.
bool gauss(int o, Matrix& a);
