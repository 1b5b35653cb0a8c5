#!/usr/bin/env bash
# In a real terminal: r of a table whose columns leave a choice (a text
# column beside two data columns) asks which to read, lists them numbered,
# and reads those given; Esc at the question reads nothing. A table of more
# columns than the screen lists says how many more there are, the status
# line kept. --columns picks the columns of the table the program starts with.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)
printf 'g,x,a,b\np,1,3,4\nq,2,5,6\np,3,4,4\n' >"$work/grouped.csv"
{
  printf 'x'
  for i in $(seq 1 120); do printf ',sensor_channel_%03d' "$i"; done
  printf '\n0'
  for i in $(seq 1 120); do printf ',%d' "$i"; done
  printf '\n'
} >"$work/wide.csv"

start_program "$data"
read_in "$work/grouped.csv"
wait_for "columns: 1 g 2 x 3 a 4 b"
wait_for "by name or number"
tm send-keys -t x "x, 4" Enter
wait_for "grouped.csv: 3 rows, 2 data sets by g"
tm send-keys -t x x
wait_for "File is : grouped.csv"
wait_for "(E)XIT <="
read_in "$work/grouped.csv"
wait_for "by name or number"
tm send-keys -t x Escape
wait_for "(E)XIT <="
grep -qF "File is : grouped.csv" "$work/pane" || fail "Esc at the question changed the workspace"
read_in "$work/wide.csv"
wait_for "and 84 more, to 121"
wait_for "by name or number"
grep -qF "File is : grouped.csv" "$work/pane" || fail "the list of columns pushed the status line off the screen"
tm send-keys -t x Escape
wait_for "(E)XIT <="
next_server
start_program --columns Year,Employed "$XY_SOURCE_DIR/tests/fixtures/tables/r/longley.csv"
wait_for "longley.csv: 16 rows, 1 data set"
tm send-keys -t x x
wait_for "File is : longley.csv"
tm send-keys -t x v
for text in "Employed" "Year" "longley"; do wait_for "$text"; done
echo ok
