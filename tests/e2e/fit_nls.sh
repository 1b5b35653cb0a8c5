#!/usr/bin/env bash
# Least squares in y and formulas against R's nls, lm and confint (see
# fit_nls.py and fit_nls.R).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing "numpy for /usr/bin/python3"
exec /usr/bin/python3 "${XY_SOURCE_DIR:?}/tests/e2e/fit_nls.py"
