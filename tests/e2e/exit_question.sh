#!/usr/bin/env bash
# The exit question in a real terminal (tmux): with unsaved work only y, n and
# r answer it, also when it is asked from the too-small-terminal screen; u
# undoes a change and Ctrl-R redoes it; q on the too-small screen before the
# program has a workspace ends with status 0.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux

cp "${XY_SOURCE_DIR:?}/examples/sample.dat" "$work/s.dat"

# 1. A kill, undone and redone; the question ignores Esc, letters and arrows.
start_shell
tm send-keys -t x "$bin s.dat; echo EXITED=\$?" Enter
wait_for "(E)XIT <="
tm send-keys -t x k 1 y
wait_for "kill of data set 1 (u undoes it)"
tm send-keys -t x u
wait_for "undone: kill of data set 1"
tm send-keys -t x C-r
wait_for "redone: kill of data set 1"
tm send-keys -t x e
wait_for "changes that are not saved"
for key in Escape x Up F1 Enter; do
  tm send-keys -t x "$key"
  sleep 0.6
  tm capture-pane -p -t x >"$work/pane"
  grep -qF "changes that are not saved" "$work/pane" || fail "$key answered the exit question"
done

# 2. The same question from the too-small screen; n ends without saving.
tm resize-window -t x -x 80 -y 24
wait_for "This one has 80 x 24."
tm send-keys -t x q
wait_for "changes that are not saved"
tm send-keys -t x Escape
sleep 0.6
tm capture-pane -p -t x >"$work/pane"
grep -qF "changes that are not saved" "$work/pane" || fail "Escape answered the question of the small screen"
tm send-keys -t x n
wait_for "EXITED=0"
cmp -s "$work/s.dat" "${XY_SOURCE_DIR:?}/examples/sample.dat" || fail "n saved the data file"

# 3. Too small from the start: q while the banner waits ends at once, status 0.
start_shell 80 24
tm send-keys -t x "$bin s.dat; echo EXITED=\$?" Enter
wait_for "This one has 80 x 24."
tm send-keys -t x q
wait_for "EXITED=0"
echo ok
