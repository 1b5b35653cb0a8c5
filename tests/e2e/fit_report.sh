#!/usr/bin/env bash
# The fit report --fit against numpy, its refusals and --to (see
# fit_report.py).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing numpy
exec /usr/bin/python3 "${XY_SOURCE_DIR:?}/tests/e2e/fit_report.py"
