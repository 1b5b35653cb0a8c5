# Helpers the end-to-end scripts share, sourced after they have set $work (a
# scratch directory): tm (tmux on the script's current socket), start_shell,
# and fail and wait_for, which read the pane of the tmux window "x" into
# "$work/pane". Every tmux server is killed and $work removed on exit.

# A new tmux server (socket) for every shell, so that no start races a stop.
shells=0
sock=${sock:-"$work/tmux-0.sock"}
tm() { tmux -S "$sock" "$@"; }
trap 'for s in "$work"/tmux*.sock; do tmux -S "$s" kill-server 2>/dev/null; done; rm -rf "$work"' EXIT

# A fresh bash in a COLS x ROWS pane (default 80 x 25), in $work, with its
# terminal modes saved in before.txt.
start_shell() {
  tm kill-server 2>/dev/null
  shells=$((shells + 1))
  sock="$work/tmux-$shells.sock"
  tm -f /dev/null new-session -d -s x -x "${1:-80}" -y "${2:-25}" "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null LESSHISTFILE=- TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile"
  wait_for '$'
  tm send-keys -t x "cd $work" Enter
  tm send-keys -t x "stty -a > before.txt; clear; echo READY" Enter
  wait_for READY
}

# A scratch copy of the bundled sample, so that nothing the program writes
# beside its data file (a rescue file) lands in the source tree.
sample_copy() { cp "${XY_SOURCE_DIR:?}/examples/sample.dat" "$work/sample.dat" && echo "$work/sample.dat"; }

# The program ($bin) on the given arguments in an 80 x 25 pane, up to its main menu.
start_program() {
  tm -f /dev/null new-session -d -s x -x 80 -y 25 "env TERM=tmux-256color LANG=C.UTF-8 $bin $*; sleep 5"
  wait_for "(E)XIT <="
}

# Reports the failure with the last pane seen and ends the script.
fail() { echo "FAIL: $*"; [ -f "$work/pane" ] && cat "$work/pane"; exit 1; }

# Waits until the pane shows the text (up to 10 s).
wait_for() {
  for _ in $(seq 100); do
    tm capture-pane -p -t x >"$work/pane" 2>/dev/null
    grep -qF -- "$1" "$work/pane" && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $1"
}
