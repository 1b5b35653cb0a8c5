# Helpers the end-to-end scripts share, sourced first: needs (tools the script
# needs), $bin (the program), $work (a scratch directory, unless the script
# made its own), tm (tmux on the script's current socket), start_shell, and
# fail and the waits (wait_for, wait_line, wait_screen), which read the pane of
# the tmux window "x" into "$work/pane". Every tmux server is killed and $work
# removed on exit.
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
bin=${XYDRAW:?}
work=${work:-$(mktemp -d)}

# A new tmux server (socket) for every shell, so that no start races a stop.
shells=0
sock=${sock:-"$work/tmux-0.sock"}
tm() { tmux -S "$sock" "$@"; }
trap 'for s in "$work"/tmux*.sock; do tmux -S "$s" kill-server 2>/dev/null; done; rm -rf "$work"' EXIT

# Stops the current tmux server and moves to a new socket for the next one.
next_server() {
  tm kill-server 2>/dev/null
  shells=$((shells + 1))
  sock="$work/tmux-$shells.sock"
}

# A fresh bash in a COLS x ROWS pane (default 80 x 25), in $work, with its
# terminal modes saved in before.txt.
start_shell() {
  next_server
  tm -f /dev/null new-session -d -s x -x "${1:-80}" -y "${2:-25}" "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null LESSHISTFILE=- TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile"
  wait_for '$'
  tm send-keys -t x "cd $work" Enter
  tm send-keys -t x "stty -a > before.txt; clear; echo READY" Enter
  wait_line READY
}

# Types a main-menu command that asks for a file name (r, w, h) and the name.
name_file() {
  tm send-keys -t x "$1"
  wait_for "file name :"
  tm send-keys -t x "$2" Enter
}

# Reads the file (r), or writes the data file (w) and waits for the main menu.
read_in() { name_file r "$1"; }
write_out() {
  name_file w "$1"
  wait_for "(E)XIT <="
}

# A scratch copy of the bundled sample, so that nothing the program writes
# beside its data file (a rescue file) lands in the source tree.
sample_copy() { cp "${XY_SOURCE_DIR:?}/examples/sample.dat" "$work/sample.dat" && echo "$work/sample.dat"; }

# The program ($bin) on the given arguments in an 80 x 25 pane, up to its main menu.
start_program() {
  tm -f /dev/null new-session -d -s x -x 80 -y 25 "env TERM=tmux-256color LANG=C.UTF-8 $bin $*; sleep 5"
  wait_for "(E)XIT <="
}

# The pid of the program that the pane's shell runs.
program_pid() { pgrep -P "$(tm display-message -p -t x '#{pane_pid}')" -f "^$bin"; }

# Ends the program from its main menu without saving (e, then n) and waits
# until it is gone.
quit_unsaved() {
  tm send-keys -t x e
  wait_for "write out file?"
  tm send-keys -t x n
  for _ in $(seq 50); do
    [ -z "$(program_pid)" ] && break
    sleep 0.1
  done
}

# Reports the failure with the last pane seen and ends the script.
fail() { echo "FAIL: $*"; [ -f "$work/pane" ] && cat "$work/pane"; exit 1; }

# The pane of window "x" into $work/pane; -e keeps colours and attributes.
capture() { tm capture-pane -p "$@" -t x >"$work/pane" 2>/dev/null; }
pane_has() { capture && grep -qF -- "$1" "$work/pane"; }
pane_line() { capture && grep -qxF -- "$1" "$work/pane"; }
pane_is() { capture -e && cmp -s -- "$1" "$work/pane"; }

# Runs the check (a command) until it holds, for up to 20 s; fails naming what it waited for.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# Waits until the pane shows the text anywhere.
wait_for() { wait_until "\"$1\"" pane_has "$1"; }
# Waits until a whole line of the pane is the text: the output of a command,
# not the echo of the command line that prints it.
wait_line() { wait_until "the line \"$1\"" pane_line "$1"; }
# The text screen the screen model shows after the key script (notation of
# --keys) on the program's arguments, into the file, trailing blanks cut.
model_screen() {
  local out=$1 keys=$2
  shift 2
  printf '%s' "$keys" >"$work/model-keys"
  "$bin" --keys "$work/model-keys" --screen "$out" "$@" 2>/dev/null
  sed -i 's/ *$//' "$out"
}
pane_text_is() { capture && sed -i 's/ *$//' "$work/pane" && cmp -s -- "$1" "$work/pane"; }
# Waits until the pane's text, trailing blanks cut, is the one in the file.
wait_text() { wait_until "the screen of $1" pane_text_is "$1"; }
# Waits until the pane, attributes included, is the one saved (by capture -e) in the file.
wait_screen() { wait_until "the screen of $1" pane_is "$1"; }
