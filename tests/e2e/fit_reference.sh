#!/usr/bin/env bash
# The fits of the curve-fit menu against numpy's Polynomial.fit and lstsq in
# double precision (see fit_reference.py).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing "numpy for /usr/bin/python3"
exec /usr/bin/python3 "${XY_SOURCE_DIR:?}/tests/e2e/fit_reference.py"
