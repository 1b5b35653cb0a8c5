#!/usr/bin/env bash
# In a real terminal: r of a CSV table says what it read until a key, the plot
# of its two data sets shows with v, and w to a .csv name exports them.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)
cp "$XY_SOURCE_DIR/examples/sample.csv" "$work/tea.csv"

start_program "$data"
read_in "$work/tea.csv"
wait_for "tea.csv: 13 rows, 2 data sets"
wait_for "1 cell NA left out"
grep -qF "File is : tea.csv" "$work/pane" || fail "the status line does not name the table"
tm send-keys -t x x
wait_for "(E)XIT <="
tm send-keys -t x v
for text in "tea (C)" "coffee (C)" "time (min)" "60.00"; do wait_for "$text"; done
tm send-keys -t x x
wait_for "(E)XIT <="
write_out "$work/back.csv"
for _ in $(seq 50); do [ -s "$work/back.csv" ] && break; sleep 0.1; done
head -2 "$work/back.csv" | tr -d '\r' | diff - <(printf 'set,label,x,y\n0,tea (C),0,92.1\n') >/dev/null ||
  fail "the export does not start as expected: $(head -2 "$work/back.csv")"
grep -qF "File is : tea.csv" "$work/pane" || fail "the export renamed the workspace"
echo ok
