#!/usr/bin/env bash
# The editors in a real terminal (tmux, 80 x 25): each shows what the screen
# model shows for the same keys, the terminal's editing keys reach them, and
# the file written at the end is the one the same keys write without a terminal.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=${XY_SOURCE_DIR:?}/examples/sample.dat

mkdir "$work/term" "$work/model"
cp "$data" "$work/term/sample.dat"
cp "$data" "$work/model/sample.dat"
tm -f /dev/null new-session -d -s x -x 80 -y 25 -c "$work/term" \
  "env TERM=tmux-256color LANG=C.UTF-8 $bin sample.dat; sleep 30"
wait_for "(E)XIT <="

script=""
# Sends keys to the terminal (tmux names) and the same keys to the script
# (key-script notation), then waits until the pane shows what the screen
# model shows after the whole script.
step() {
  local notation=$1
  shift
  script+=$notation
  printf '%s' "$script" >"$work/keys"
  (cd "$work/model" && "$bin" --keys "$work/keys" --screen "$work/model.txt" sample.dat 2>/dev/null)
  sed -i 's/ *$//' "$work/model.txt"
  tm send-keys -t x "$@"
  for _ in $(seq 100); do
    tm capture-pane -p -t x | sed 's/ *$//' >"$work/pane"
    cmp -s "$work/model.txt" "$work/pane" && return 0
    sleep 0.1
  done
  diff "$work/model.txt" "$work/pane"
  fail "after $notation the terminal differs from the screen model"
}
# The cursor as "column,row" counted from 1.
cursor() { tm display -p -t x '#{e|+:#{cursor_x},1},#{e|+:#{cursor_y},1}'; }
# The text of screen row $1 of the pane that stands in reverse video.
lit() {
  tm capture-pane -p -e -t x | sed -n "${1}p" | grep -oE $'\e\\[7m[^\e]*' | sed $'s/^\e\\[7m//; s/ *$//'
}

step "m" m
grep -qF "CHANGES TO PLOT PARAMETERS" "$work/pane" || fail "no submenu"
step "m" m
grep -qF " HIT <ESC> WHEN DONE" "$work/pane" || fail "no form"
[ "$(cursor)" = "26,5" ] || fail "form cursor at $(cursor), not on the x-axis minimum"
step "7<Enter><Down><Down>new x<Enter>" 7 Enter Down Down "new x" Enter
[ "$(cursor)" = "26,9" ] || fail "form cursor at $(cursor), not on the y-axis minimum"
step "<Esc>" Escape
step "c" c
step "first<Enter>" first Enter
[ "$(cursor)" = "14,6" ] || fail "label cursor at $(cursor), not on data set 1"
step "<Esc>" Escape
step "s" s
step "<Right>7<Right>#<Down>" Right 7 Right "#" Down
[ "$(lit 15)" = "t" ] || fail "the table's cursor is not on the symbol of data set 1"
step "<Esc>" Escape
step "<Esc>" Escape
step "l1" l 1
[ "$(lit 4)" = "       0" ] || fail "the editor's cursor is not on x of point 1"
step "<Down>2.25<Enter><Ins><End><Del><Right><Right>-1e-05<Enter>" Down 2.25 Enter IC End DC Right Right -1e-05 Enter
step "<PgDn><PgUp><Home>22<Enter>" NPage PPage Home 22 Enter
step "<Esc>" Escape
step "k2y" k 2 y
step "wout.dat<Enter>" w out.dat Enter
grep -qF "File is : out.dat" "$work/pane" || fail "no file written"
cmp "$work/model/out.dat" "$work/term/out.dat" || fail "the terminal wrote another file than the key script"
echo ok
