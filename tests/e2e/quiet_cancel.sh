#!/usr/bin/env bash
# Esc at a file-name prompt in a real terminal (tmux): at w, at h and at the
# save of the exit question it goes back to the main menu exactly as it was,
# colours and all, without a message or a wait for a key; Ctrl-C there gives
# the empty name, whose "file open failed" waits for a key. No file is made.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux

sample_copy >/dev/null
made() { ls -A "$work" | grep -v -e '^tmux' -e '^pane' -e '^sample.dat$'; }

start_program "$work/sample.dat"
capture -e && cp "$work/pane" "$work/pane-menu"

# Esc: the menu again, as it was.
for keys in "w" "h" "e y"; do
  # shellcheck disable=SC2086 # the keys are words
  tm send-keys -t x $keys
  wait_for "name"
  tm send-keys -t x Escape
  wait_screen "$work/pane-menu"
done

# Ctrl-C: the empty name, refused with a message until a key.
for key in w h; do
  tm send-keys -t x "$key"
  wait_for "name"
  tm send-keys -t x C-c
  wait_for "file open failed"
  sleep 0.3
  pane_has "file open failed" || fail "the message at $key did not wait for a key"
  tm send-keys -t x x
  wait_screen "$work/pane-menu"
done

[ -z "$(made)" ] || fail "files made: $(made)"
tm send-keys -t x e n
wait_until "the program to end" eval '! pane_has "(E)XIT <="'
echo ok
