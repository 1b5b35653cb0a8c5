#!/usr/bin/env bash
# The shell never inherits the program's colours (tmux, bash with job
# control): a command run under o starts in the terminal's own colours; when
# Ctrl-Z stops it, the shell's lines are in the default colours; after a
# normal exit that followed o the normal screen holds nothing blue. Inside
# tmux the start-up probe leaves the pane's title alone.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)

# Whether the text $1 is shown in the default colours: the colours that the
# SGR sequences before it (capture-pane -e writes a change of colours where
# it happens, across lines) leave in force. The rest of a line may keep the
# colours of the program's screen that the output was written over.
plain() {
  capture -e
  /usr/bin/python3 - "$1" "$work/pane" <<'PY'
import re
import sys

marker, pane = sys.argv[1], open(sys.argv[2], encoding="utf-8", errors="replace").read()
if marker not in pane:
    sys.exit(f"no line holds {marker}")
fg = bg = "default"
for m in re.finditer(r"\x1b\[([0-9;]*)m", pane[: pane.index(marker)]):
    codes = [int(c) for c in m.group(1).split(";") if c] or [0]
    for c in codes:
        if c == 0:
            fg = bg = "default"
        elif c == 39:
            fg = "default"
        elif c == 49:
            bg = "default"
        elif 30 <= c <= 38 or 90 <= c <= 97:
            fg = str(c)
        elif 40 <= c <= 48 or 100 <= c <= 107:
            bg = str(c)
sys.exit(0 if fg == bg == "default" else f"{marker} in foreground {fg}, background {bg}")
PY
}

start_shell
tm send-keys -t x "bind 'set enable-bracketed-paste off'; clear" Enter
title=$(tm display-message -p -t x '#{pane_title}')
tm send-keys -t x "$bin $data" Enter
wait_for "(E)XIT <="
[ "$(tm display-message -p -t x '#{pane_title}')" = "$title" ] ||
  fail "the start-up probe set the pane's title to $(tm display-message -p -t x '#{pane_title}')"

# 1. A command's output in the default colours.
tm send-keys -t x o
wait_for "DOS command? >"
tm send-keys -t x 'echo OUT-$((6*7))' Enter
wait_line "OUT-42"
plain "OUT-42" || fail "the command's output is coloured"

# 2. Ctrl-Z while cat runs under o: the shell's lines are plain.
tm send-keys -t x "cat" Enter
sleep 0.3
tm send-keys -t x C-z
wait_for "Stopped"
tm send-keys -t x 'echo SHELL-$((6*7))' Enter
wait_line "SHELL-42"
plain "Stopped" || fail "the shell's stop message is coloured"
plain "SHELL-42" || fail "the shell's output is coloured"
tm send-keys -t x "fg" Enter
sleep 0.5
tm send-keys -t x C-d
wait_for "DOS command? >"
tm send-keys -t x "exit" Enter
wait_for "(E)XIT <="

# 3. A normal exit: nothing on the normal screen is blue (background 44).
quit_unsaved
tm send-keys -t x "echo EXITED" Enter
wait_line "EXITED"
capture -e
grep -q $'\e\\[[0-9;]*44[;m]' "$work/pane" && fail "the normal screen is left blue after the exit"
[ "$(tm display-message -p -t x '#{pane_title}')" = "$title" ] || fail "the pane's title changed"
echo ok
