#!/usr/bin/env bash
# Suspend and resume in a real terminal (tmux, bash with job control):
# stopped, the terminal is the user's (shell modes, normal screen, cursor
# shown, bracketed paste off); after fg the program's screen is back, the
# preview redrawn, and a command that was running under o has its own modes
# again, so that cat still takes Ctrl-D as the end of its input.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)

flag() { tm display-message -p -t x "#{$1}"; }
# At the shell while the program is stopped: its modes as before the program
# ran, the normal screen, the cursor shown and no bracketed paste (a paste
# reaches cat -v without the markers).
check_stopped() {
  wait_for "Stopped"
  [ "$(flag alternate_on)" = 0 ] || fail "$1: still on the alternate screen while stopped"
  [ "$(flag cursor_flag)" = 1 ] || fail "$1: the cursor is hidden while stopped"
  tm send-keys -t x "clear; stty -a > after.txt; echo STTY-DONE" Enter
  wait_for STTY-DONE
  diff "$work/before.txt" "$work/after.txt" || fail "$1: the terminal modes differ while stopped"
  tm send-keys -t x "cat -v" Enter
  sleep 0.3
  tm set-buffer "PASTED"
  tm paste-buffer -p -t x
  tm send-keys -t x Enter
  wait_for "PASTED"
  grep -qF "[200~" "$work/pane" && fail "$1: bracketed paste is on while stopped"
  tm send-keys -t x C-d
  tm send-keys -t x "clear; fg" Enter
}

start_shell
# bash's own bracketed paste would hide the program's.
tm send-keys -t x "bind 'set enable-bracketed-paste off'; clear" Enter
tm send-keys -t x "$bin $data" Enter
wait_for "(E)XIT <="

# 1. Stopped from outside in the main menu, then continued.
kill -TSTP "$(program_pid)"
check_stopped "main menu"
wait_for "(E)XIT <="
[ "$(flag alternate_on)" = 1 ] || fail "main menu: not on the alternate screen after fg"

# 2. The braille preview is drawn again, without a cursor.
tm send-keys -t x v
wait_for "Cooling of a cup of tea"
kill -TSTP "$(program_pid)"
check_stopped "preview"
wait_for "Cooling of a cup of tea"
grep -qF "(E)XIT <=" "$work/pane" && fail "preview: the menu shows after fg"
[ "$(flag cursor_flag)" = 0 ] || fail "preview: the cursor shows after fg"
tm send-keys -t x x
wait_for "(E)XIT <="

# 3. Ctrl-Z while cat runs under o: after fg cat reads lines and ends at Ctrl-D.
tm send-keys -t x o
wait_for "DOS command? >"
tm send-keys -t x "cat" Enter
sleep 0.3
tm send-keys -t x C-z
check_stopped "cat under o"
sleep 0.3
tm send-keys -t x "hello again" Enter
for _ in $(seq 50); do
  tm capture-pane -p -t x >"$work/pane"
  [ "$(grep -c "hello again" "$work/pane")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c "hello again" "$work/pane")" -ge 2 ] || fail "cat under o: no echo of the line after fg"
# The screen was cleared before fg: the next prompt is the loop's after cat.
grep -qF "DOS command? >" "$work/pane" && fail "cat under o: cat ended before Ctrl-D"
tm send-keys -t x C-d
wait_for "DOS command? >"
tm send-keys -t x "exit" Enter
wait_for "(E)XIT <="
quit_unsaved
# A job that was stopped has lost the rest of its command line: its status
# is asked for here.
tm send-keys -t x "echo EXITED=\$?" Enter
wait_for "EXITED=0"
tm send-keys -t x "clear; stty -a > after.txt; echo STTY-DONE" Enter
wait_for STTY-DONE
diff "$work/before.txt" "$work/after.txt" || fail "the terminal modes differ after the exit"
echo ok
