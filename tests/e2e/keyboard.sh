#!/usr/bin/env bash
# Keys in a real terminal (tmux): a bracketed paste into the main menu does
# nothing, at the file-name prompt it becomes the name; the command escape
# writes below the program's screen, status line kept, and runs only the
# first line of a paste; a UTF-8 file name is
# typed and opened; an 80 x 24 pane waits for 80 x 25, and a quit from there
# goes through the exit question.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux

# The names in $work that the test did not make itself.
made() { ls -A "$work" | grep -v -e '^tmux' -e '^pane' -e '^before.txt$' -e '^sample.dat$' -e '^ü.dat$'; }

cp "${XY_SOURCE_DIR:?}/examples/sample.dat" "$work/sample.dat"
cp "$work/sample.dat" "$work/ü.dat"

# 1. A pasted paragraph in the main menu: no command, no file, the menu as it was.
start_shell
tm send-keys -t x "$bin; echo EXITED=\$?" Enter
wait_for "file name :"
tm send-keys -t x C-c
wait_for "(E)XIT <="
# The menu as Down leaves it, attributes and all: Down after the paste shows
# when the paste has been read.
capture -e && cp "$work/pane" "$work/pane-menu"
tm send-keys -t x Down
wait_until "the highlight to move" eval '! pane_is "$work/pane-menu"'
cp "$work/pane" "$work/pane-down"
tm send-keys -t x Up
wait_screen "$work/pane-menu"
tm set-buffer "write the notes, then h for a plot; o echo pasted > leak.txt
and the rest of the paragraph, e to end."
tm paste-buffer -p -t x
tm send-keys -t x Down
wait_screen "$work/pane-down"
tm send-keys -t x Up
wait_screen "$work/pane-menu"
[ -z "$(made)" ] || fail "the paste made files: $(made)"

# 2. The same paste at the file-name prompt of w: the text up to its first comma is the name.
tm send-keys -t x w
wait_for "file name :"
tm paste-buffer -p -t x
wait_for "(E)XIT <="
[ -f "$work/write the notes" ] || fail "no file named after the paste: $(made)"
[ "$(made)" = "write the notes" ] || fail "other files: $(made)"
grep -qF "INVALID CHOICE" "$work/pane" && fail "the rest of the paste reached the menu"
rm "$work/write the notes"

# 3. The command escape: output below the prompt, the status line above it.
tm send-keys -t x o
wait_for "DOS command? >"
tm send-keys -t x "echo one,two; echo three" Enter
wait_line "three"
wait_line " DOS command? >"
head -n 1 "$work/pane" | grep -qF "File is : write the not" || fail "the status line is gone"
grep -A2 -F "DOS command? > echo one,two; echo three" "$work/pane" | grep -qx "one,two" || fail "output not below the prompt"
# A pasted line runs when its Enter comes; the lines after it are dropped.
tm set-buffer "echo pasted,line
touch leak.txt"
tm paste-buffer -p -t x
wait_line "pasted,line"
wait_line " DOS command? >"
# A command typed after it runs alone: the dropped line is not waiting in front of it.
tm send-keys -t x "echo after,paste" Enter
wait_line "after,paste"
wait_line " DOS command? >"
[ -z "$(made)" ] || fail "the second pasted line ran: $(made)"
# An interactive command has the terminal: less pages, q leaves it.
tm send-keys -t x "seq 1000 | less" Enter
wait_line "24"
tm send-keys -t x G
wait_for "(END)"
tm send-keys -t x q
last_line() { grep -v '^ *$' "$work/pane" | tail -n 1; }
wait_until "the prompt after less" eval 'capture && [ "$(last_line)" = " DOS command? >" ]'
tm send-keys -t x exit Enter
wait_for "(E)XIT <="

# 4. A UTF-8 name typed at r opens that file; one typed at w is the name on disk.
read_in "ü.dat"
wait_for "File is : ü.dat"
grep -qF "error in file open" "$work/pane" && fail "ü.dat did not open"
write_out "é.dat"
cmp -s "$work/é.dat" "$work/ü.dat" || fail "é.dat not written as the copy of ü.dat: $(made)"
tm send-keys -t x e n
wait_line "EXITED=0"

# 5. 80 x 24: the message names the size and how to get it; 80 x 25 gives the program.
start_shell 80 24
tm send-keys -t x "$bin; echo EXITED=\$?" Enter
wait_for "This one has 80 x 24."
grep -qF "resize -s 25 80" "$work/pane" || fail "the message does not say how to resize"
tm resize-window -t x -x 80 -y 25
wait_for "file name :"
tm send-keys -t x C-c
wait_for "(E)XIT <="
grep -qF "MAIN MENU" "$work/pane" || fail "no main menu after the resize"

# 6. Too small mid-session: q asks the exit question; r returns, to the message.
tm resize-window -t x -x 80 -y 24
wait_for "This one has 80 x 24."
tm send-keys -t x q
wait_for "write out file?"
tm send-keys -t x r
wait_for "This one has 80 x 24."
tm resize-window -t x -x 80 -y 25
wait_for "(E)XIT <="
tm send-keys -t x e n
wait_line "EXITED=0"
echo ok
