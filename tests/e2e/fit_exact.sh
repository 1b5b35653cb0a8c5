#!/usr/bin/env bash
# The polynomial fits of --fit against exact rational least squares (see
# fit_exact.py).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing numpy
exec /usr/bin/python3 "${XY_SOURCE_DIR:?}/tests/e2e/fit_exact.py"
