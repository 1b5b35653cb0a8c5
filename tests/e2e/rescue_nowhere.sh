#!/usr/bin/env bash
# A rescue copy that can be written nowhere: under a file-size limit of 0
# (which binds root too) neither the data file's directory nor the current
# directory takes it. A change, then SIGHUP: standard error says the unsaved
# changes could not be written, no file is left behind (no empty or partial
# rescue file), and the data file is as it was.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
mkdir "$work/data" "$work/run"
cp "${XY_SOURCE_DIR:?}/tests/fixtures/data/sample_run.dat" "$work/data/data.dat"

# The program runs under the limit; its standard error reaches err.txt through
# a pipe, whose reader is not limited.
tm -f /dev/null new-session -d -s x -x 80 -y 25 -c "$work/run" \
  "bash -c '(ulimit -f 0; exec env TERM=tmux-256color LANG=C.UTF-8 \"\$0\" ../data/data.dat) 2> >(cat >err.txt); sleep 30' '$bin'"
wait_for "MAIN MENU"
pid=$(pgrep -P "$(tm display-message -p -t x '#{pane_pid}')" -f "^$bin ../data/data.dat\$")
[ -n "$pid" ] || fail "no process"
tm send-keys -t x s
wait_for "Are you sure you want to restart?"
tm send-keys -t x y
wait_for "File is : no file given"
kill -HUP "$pid"
wait_until "the program to end" eval '! kill -0 "$pid" 2>/dev/null'
wait_until "the message" grep -qx "xydraw: the unsaved changes could not be written" "$work/run/err.txt"
[ "$(cat "$work/run/err.txt")" = "xydraw: the unsaved changes could not be written" ] ||
  fail "standard error: $(cat "$work/run/err.txt")"
[ "$(ls -A "$work/data")" = data.dat ] || fail "left in the data directory: $(ls -A "$work/data")"
[ "$(ls -A "$work/run")" = err.txt ] || fail "left in the current directory: $(ls -A "$work/run")"
cmp -s "$work/data/data.dat" "${XY_SOURCE_DIR:?}/tests/fixtures/data/sample_run.dat" || fail "the data file changed"
echo ok
