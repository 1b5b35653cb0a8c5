#!/usr/bin/env bash
# Names from outside cannot drive the terminal: in a real terminal (tmux) the
# directory listing shows a file name that holds escape sequences (a window
# title, OSC 52 for the clipboard) as text with "?", and neither the title nor
# the clipboard changes; the status line shows a data file name with control
# characters the same way; and a dash argument that is no option is named,
# with the way to give a file of that name.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
cd "$work" || exit 1

# The command line.
out=$("$bin" -x.dat 2>&1 </dev/null); status=$?
[ "$status" -eq 2 ] || fail "status $status for -x.dat"
[ "$out" = "xydraw: unknown option -x.dat; use ./-x.dat for a file of that name" ] || fail "message: $out"
out=$("$bin" $'-\e]2;ARGV\a' 2>&1 </dev/null)
case $out in *$'\e'* | *$'\a'*) fail "the message passes control characters on: $(printf %q "$out")" ;; esac

# The listing: two hostile names beside a plain one.
cp "${XY_SOURCE_DIR:?}/examples/sample.dat" plain.dat
: >$'\e]2;PWNED\a'
: >$'\e]52;c;UFdORUQ=\a'
start_program plain.dat
tm set-option -g set-clipboard on
title=$(tm display -p -t x '#{pane_title}')
tm send-keys -t x d
# The listing, not the status line, which names plain.dat too.
wait_for "UFdORUQ="
grep -qF '?]2;PWNED?' "$work/pane" || fail "the title name is not shown with ?"
grep -qF '?]52;c;UFdORUQ=?' "$work/pane" || fail "the clipboard name is not shown with ?"
[ "$(tm display -p -t x '#{pane_title}')" = "$title" ] || fail "a file name set the title: $(tm display -p -t x '#{pane_title}')"
[ -z "$(tm list-buffers)" ] || fail "a file name set the clipboard: $(tm list-buffers)"
tm send-keys -t x q  # the pager
sleep 0.3
tm send-keys -t x x
wait_for "MAIN MENU"
tm send-keys -t x e n
next_server

# The status line: a data file whose name holds an escape sequence and a
# shift-out.
name=$'a\e[2Jb\x0ec.dat'
cp plain.dat "$name"
tm -f /dev/null new-session -d -s x -x 80 -y 25 -c "$work" "env TERM=tmux-256color LANG=C.UTF-8 $bin '$name'; sleep 30"
wait_for "MAIN MENU"
grep -qF 'File is : a?[2Jb?c.dat' "$work/pane" || fail "the status line does not show the name with ?"
tm send-keys -t x o
wait_for "DOS command? >"
tm send-keys -t x "echo HERE" Enter
wait_for "HERE"
grep -qF 'File is : a?[2Jb?c.dat' "$work/pane" || fail "the screen handed to the command lost the name"
tm send-keys -t x exit Enter
wait_for "MAIN MENU"
tm send-keys -t x e n
echo "ok"
