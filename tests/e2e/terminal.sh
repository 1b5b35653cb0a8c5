#!/usr/bin/env bash
# The real binary in a real terminal (tmux): the start-up screens match the
# screen model, and the terminal is given back on exit and on SIGTERM/SIGHUP.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux

# 1. Start without a file, Ctrl-C: the same main menu as the screen model shows.
printf '<C-c>' >"$work/keys"
"$bin" --keys "$work/keys" --screen "$work/model.txt" 2>/dev/null
start_shell
tm send-keys -t x "$bin; echo EXITED=\$?" Enter
wait_for "WELCOME TO"
wait_for "file name :"
grep -qF "(hit <CTRL> C to start without specifying a data file)" "$work/pane" || fail "no hint"
tm send-keys -t x C-c
wait_for "(E)XIT <="
same=no
for _ in $(seq 50); do
  tm capture-pane -p -t x >"$work/pane"
  diff -q <(sed 's/ *$//' "$work/model.txt") <(sed 's/ *$//' "$work/pane") >/dev/null && { same=yes; break; }
  sleep 0.1
done
[ $same = yes ] || { diff <(sed 's/ *$//' "$work/model.txt") <(sed 's/ *$//' "$work/pane"); fail "terminal differs from the screen model"; }
# Reverse video on the status line and the command bar, blue background.
tm capture-pane -p -e -t x >"$work/pane-e"
head -n 1 "$work/pane-e" | grep -q $'\e\[[0-9;]*7' || fail "status line not in reverse video"
sed -n 25p "$work/pane-e" | grep -q $'\e\[[0-9;]*7' || fail "command bar not in reverse video"
grep -q $'\e\[[0-9;]*44' "$work/pane-e" || fail "no blue background"

# 2. The exit command gives the terminal back in its normal mode.
tm send-keys -t x e
wait_for "write out file?"
tm send-keys -t x n
wait_line "EXITED=0"
tm send-keys -t x "stty -a > after.txt; echo STTY-DONE" Enter
wait_line STTY-DONE
diff "$work/before.txt" "$work/after.txt" || fail "terminal modes changed after exit"

# 2b. After a command under o the program enters the alternate screen again
# with the terminal's own colours current, so that the shell gets those back
# at the exit and not the program's white on blue.
start_shell
tm send-keys -t x "$bin; echo EXITED=\$?" Enter
wait_for "file name :"
tm send-keys -t x C-c
wait_for "(E)XIT <="
tm send-keys -t x o
wait_for "DOS command? >"
tm send-keys -t x "true" Enter "exit" Enter
wait_for "(E)XIT <="
tm send-keys -t x e
wait_for "write out file?"
tm send-keys -t x n
wait_for "EXITED=0"
tm send-keys -t x "clear; echo PLAIN-TEXT" Enter
wait_for "PLAIN-TEXT"
tm capture-pane -p -e -t x >"$work/pane-e"
grep -m1 "PLAIN-TEXT" "$work/pane-e" | sed 's/PLAIN-TEXT.*//' | grep -q $'\e\[[0-9;]*4[0-7]m' &&
  fail "the shell writes on the program's background after the exit"

# 3. SIGTERM and SIGHUP restore the terminal too.
for sig in TERM HUP; do
  start_shell
  tm send-keys -t x "$bin; echo EXITED=\$?" Enter
  wait_for "file name :"
  # The program of this pane's shell, not one that another test runs.
  pid=$(pgrep -P "$(tm display-message -p -t x '#{pane_pid}')" -f "^$bin\$")
  [ -n "$pid" ] || fail "no process"
  kill -s "$sig" "$pid"
  # Ended by the signal itself, as the shell sees it: 128 + its number.
  wait_line "EXITED=$((128 + $(kill -l "$sig")))"
  tm send-keys -t x "clear; stty -a > after.txt; echo STTY-DONE" Enter
  wait_line STTY-DONE
  diff "$work/before.txt" "$work/after.txt" || fail "terminal modes changed after SIG$sig"
done

# 4. A terminal that is too small gets a message until it is large enough.
start_shell 60 20
tm send-keys -t x "$bin; echo EXITED=\$?" Enter
wait_for "This one has 60 x 20."
tm resize-window -t x -x 80 -y 25
wait_for "file name :"
tm send-keys -t x C-c
wait_for "MAIN MENU"
tm send-keys -t x e n
wait_line "EXITED=0"

# 5. Without a terminal and without a key script: one line, non-zero status.
out=$("$bin" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" -ne 0 ] || fail "exit status 0 without a terminal"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
echo "ok"
