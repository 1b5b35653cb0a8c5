#!/usr/bin/env bash
# --fit at the edges of double (see fit_extremes.py).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing "numpy for /usr/bin/python3"
exec /usr/bin/python3 "${XY_SOURCE_DIR:?}/tests/e2e/fit_extremes.py"
