#!/usr/bin/env bash
# A daily table of January 2024: its x axis is a time axis with dates as tick
# labels in the terminal's preview and in the SVG; the axis is kept through
# w and r of the data file.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
cp "$XY_SOURCE_DIR/tests/fixtures/tables/r/january.csv" "$work/january.csv"

"$bin" --svg - "$work/january.csv" >"$work/january.svg" 2>/dev/null || fail "no SVG"
for label in 2024-01-01 2024-01-08 2024-01-15 2024-01-22 2024-02-01; do
  grep -qF ">$label<" "$work/january.svg" || fail "the SVG has no tick label $label"
done

start_program --graphics text "$work/january.csv"
tm send-keys -t x x
wait_for "File is : january.csv"
tm send-keys -t x v
for label in 2024-01-08 2024-01-22 level january; do wait_for "$label"; done
tm send-keys -t x x
wait_for "(E)XIT <="
write_out "$work/january.dat"
for _ in $(seq 50); do [ -s "$work/january.dat" ] && break; sleep 0.1; done
grep -q "^x-values,time" "$work/january.dat" || fail "the data file does not keep the time axis"
read_in "$work/january.dat"
wait_for "File is : january.dat"
tm send-keys -t x v
for label in 2024-01-08 2024-01-22; do wait_for "$label"; done
echo ok
