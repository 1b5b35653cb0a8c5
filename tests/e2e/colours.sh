#!/usr/bin/env bash
# The main menu on terminals of 16, 8 and no colours (tmux, told TERM): the
# same text as the screen model on each; the status line and the command bar
# in reverse video on each; with 16 colours bright white on blue, with 8 the
# bright colours as bold and no colour beyond the eight, without colours
# none at all.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)
model_screen "$work/model.txt" "" "$data"

# The SGR codes (numbers) of the pane's row $1, or of every row without $1, one a line.
codes() {
  capture -e
  if [ $# -gt 0 ]; then sed -n "${1}p" "$work/pane"; else cat "$work/pane"; fi |
    grep -o $'\e\\[[0-9;]*m' | sed $'s/^\e\\[//; s/m$//' | tr ';' '\n' | sed '/^$/d' | sort -un
}
has() { codes "${@:2}" | grep -qx -- "$1"; }

for term in tmux-256color xterm vt100; do
  next_server
  tm -f /dev/null new-session -d -s x -x 80 -y 25 "env TERM=$term LANG=C.UTF-8 $bin $data; sleep 30"
  wait_text "$work/model.txt"
  has 7 1 || fail "$term: the status line is not in reverse video"
  has 7 25 || fail "$term: the command bar is not in reverse video"
  case $term in
    tmux-256color)
      has 97 && has 44 || fail "$term: no bright white on blue: $(codes | tr '\n' ' ')" ;;
    xterm)
      has 37 && has 44 && has 1 || fail "$term: no bold white on blue: $(codes | tr '\n' ' ')"
      codes | grep -qE '^(9[0-7]|10[0-7]|38|48)$' && fail "$term: colours beyond the eight: $(codes | tr '\n' ' ')" ;;
    vt100)
      codes | grep -qE '^([34][0-8]|9[0-7]|10[0-7])$' && fail "$term: colours without colours: $(codes | tr '\n' ' ')" ;;
  esac
done
echo ok
