#!/usr/bin/env bash
# The README's quick start, run as written in a fresh clone of the committed
# sources: each command line of its first code blocks is typed into a shell
# in a real terminal; where one opens the program, e and n end it. The fit
# report and the PDF it promises must be there. The clone builds the program
# itself, so a sanitizer build leaves this to the normal one.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux git make cmake
if grep -q '^XY_SANITIZE:BOOL=ON' "${XY_BUILD_DIR:?}/CMakeCache.txt" 2>/dev/null; then
  echo "ok (the normal build runs it)"
  exit 0
fi
git clone -q "$XY_SOURCE_DIR" "$work/clone" || fail "cannot clone $XY_SOURCE_DIR"

# The command lines of the quick start: the indented lines up to the next section.
mapfile -t commands < <(sed -n '/^## Quick start/,/^## /p' "$work/clone/README.md" | sed -n 's/^    //p')
[ ${#commands[@]} -ge 3 ] || fail "the README has no quick start commands"

start_shell 120 40
# Four build jobs at most, as the machine is shared; the commands stay as written.
tm send-keys -t x "cd $work/clone && export JOBS=4" Enter
# Waits until the command ended (the prompt is the last line), ending the
# program with e and n wherever its main menu shows; up to 170 s, as the
# first command builds the program.
finish() {
  for _ in $(seq 1700); do
    capture
    if grep -qF "(E)XIT <=" "$work/pane"; then
      tm send-keys -t x e
      sleep 0.5
      tm send-keys -t x n
      sleep 0.5
    elif [ "$(grep -v '^ *$' "$work/pane" | tail -1)" = '$' ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "timed out running: $1"
}
for line in "${commands[@]}"; do
  tm send-keys -t x clear Enter
  sleep 0.2
  tm send-keys -t x -l "$line"
  tm send-keys -t x Enter
  finish "$line"
done
cd "$work/clone" || fail "no clone"
[ -x build/xydraw ] || fail "make run built no build/xydraw"
grep -q '"coefficients":\[' fit.json || fail "fit.json holds no fit: $(cat fit.json)"
[ "$(head -c 5 tea.pdf)" = "%PDF-" ] || fail "tea.pdf is no PDF"
echo ok
