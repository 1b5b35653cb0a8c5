// The fit report for scripts (--fit): one fit of the loaded workspace as a
// JSON object on standard output.
#pragma once

#include <string>

// Fits KIND (poly:0..poly:9, log, exp, power, exp:y, power:y, formula:EXPR,
// regress:F-L) to data set set (a digit; not used by regress) and prints
// kind, fitted_to, coefficients, standard_errors, ci95, r2, r2_y (exp and
// power), residual_sd, dof and n; a formula adds its parameters and the
// iterations. start holds the starting values of a formula ("a=1,b=0.1").
// With to (a digit, "" for none) the curve first replaces that data set,
// drawn as a line alone. Returns the exit status: 0 after the report; 1 when
// the data has no fit, 2 when an argument is not one of the above, each with
// a message on standard error and nothing on standard output.
int fitreport(const std::string& kind, const std::string& set, const std::string& to, const std::string& start);
