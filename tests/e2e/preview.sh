#!/usr/bin/env bash
# In a terminal without image support (tmux), v in the main menu shows the plot
# in characters, and any key brings the main menu back unchanged.
set -u
command -v tmux >/dev/null || exit 77
bin=${XYDRAW:?}
data=${XY_SOURCE_DIR:?}/examples/sample.dat
work=$(mktemp -d)
sock="$work/tmux.sock"
tm() { tmux -S "$sock" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"

tm -f /dev/null new-session -d -s x -x 80 -y 25 "env TERM=tmux-256color LANG=C.UTF-8 $bin $data; sleep 5"
wait_for "(E)XIT <="
sleep 0.3
tm capture-pane -p -t x >"$work/menu-before"
tm send-keys -t x v
wait_for "Cooling of a cup of tea"
grep -qF '⡇' "$work/pane" || fail "no braille dots in the preview"
grep -qF "measured" "$work/pane" || fail "legend text missing"
grep -qF "time (min)" "$work/pane" || fail "x label missing"
grep -qF "20.00" "$work/pane" || fail "tick labels missing"
tm send-keys -t x x
wait_for "(E)XIT <="
sleep 0.3
tm capture-pane -p -t x >"$work/menu-after"
diff "$work/menu-before" "$work/menu-after" || fail "the main menu changed after the preview"
echo ok
