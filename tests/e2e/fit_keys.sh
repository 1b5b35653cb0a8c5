#!/usr/bin/env bash
# The formula item and the prompts, by key scripts (see fit_keys.py).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing "numpy for /usr/bin/python3"
exec /usr/bin/python3 "${XY_SOURCE_DIR:?}/tests/e2e/fit_keys.py"
