#!/usr/bin/env bash
# In a terminal without image support (tmux), v in the main menu shows the plot
# in characters, and any key brings the main menu back unchanged.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)

model_screen "$work/menu-before" "" "$data"
start_program "$data"
wait_text "$work/menu-before"
tm send-keys -t x v
# The terminal may show the preview half drawn for a moment: wait for each part.
for text in "Cooling of a cup of tea" "⡇" "measured" "time (min)" "20.00"; do
  wait_for "$text"
done
grep -qF "(E)XIT <=" "$work/pane" && fail "the command bar shows through the preview"
[ "$(tm display-message -p -t x '#{cursor_flag}')" = 0 ] || fail "the cursor shows in the preview"
# The plot keeps its proportions: with cells twice as high as wide, 80 x 25
# cells hold a 4 : 3 plot 67 columns wide, centred.
left=$(cut -c1-6 "$work/pane" | tr -d ' \n')
[ -z "$left" ] || fail "the preview reaches into the first six columns: $left"
tm send-keys -t x x
wait_text "$work/menu-before"
[ "$(tm display-message -p -t x '#{cursor_flag}')" = 1 ] || fail "the cursor stays hidden after the preview"
echo ok
