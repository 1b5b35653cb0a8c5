#!/usr/bin/env bash
# Unsaved work survives a lost terminal: the real binary in tmux, a change,
# then the pane killed (SIGHUP), SIGTERM, SIGINT or SIGQUIT: the rescue file
# beside the data file reads back as the changed workspace, the data file is
# untouched, and without a change nothing is written. Ctrl-C and Ctrl-\ during
# a command of o are the command's. And a save beyond a file size limit is
# an ordinary failure: the program goes on, the data file stays whole.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs tmux
bin=${XYDRAW:?}
work=$(mktemp -d)
# A new tmux server (socket) for every pane, so that no start races the end
# of the last server.
panes=0
sock="$work/tmux-0.sock"
tm() { tmux -S "$sock" "$@"; }
new_pane() {
  panes=$((panes + 1))
  sock="$work/tmux-$panes.sock"
  tm -f /dev/null new-session -d -s x -x 80 -y 25 -c "$work" "$1"
}
trap 'for s in "$work"/tmux-*.sock; do tmux -S "$s" kill-server 2>/dev/null; done; rm -rf "$work"' EXIT
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
cd "$work" || exit 1
sample="$XY_SOURCE_DIR/tests/fixtures/data/sample_run.dat"
cp "$sample" data.dat

# Starts the program on a data file (data.dat unless given) in a new pane,
# its standard error in err.txt and after a shell command (such as a ulimit)
# when given; waits for the main menu and sets pid. The program is the pane's
# process, which the kernel hangs up when the pane goes.
start() {
  new_pane "${2:-true}; exec env TERM=tmux-256color LANG=C.UTF-8 '$bin' ${1:-data.dat} 2>err.txt"
  wait_for "MAIN MENU"
  pid=$(tm display-message -p -t x '#{pane_pid}')
  [ -n "$pid" ] || fail "no process"
}

# The same, started from an interactive shell as a user would: the shell
# passes the hang-up on, while the program's key read fails.
start_from_shell() {
  new_pane "env -i PATH=$PATH HOME=$work TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
  wait_for '$'
  tm send-keys -t x "'$bin' data.dat 2>err.txt" Enter
  wait_for "MAIN MENU"
  pid=$(pgrep -n -f "^$bin data.dat\$")
  [ -n "$pid" ] || fail "no process"
}

# Starts over (the change), then kills the pane.
change_and_hang_up() {
  tm send-keys -t x s
  wait_for "Are you sure you want to restart?"
  tm send-keys -t x y
  wait_for "File is : no file given"
  tm kill-pane -t x
  gone
}

# Waits until the program has ended.
gone() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program did not end"
}

# The data file text of what the program reads from $1, written by w.
reread() {
  rm -f reread.dat
  printf 'wreread.dat<Enter>en' >keys
  "$bin" --keys keys "$1" >/dev/null 2>&1 || fail "cannot read back $1"
  cat reread.dat
}

# The workspace after "start over" (the change below): the defaults.
printf '<C-c>wdefaults.dat<Enter>en' >keys
"$bin" --keys keys >/dev/null 2>&1 || fail "cannot write the defaults"

# 1. A change, then the pane is killed: SIGHUP, from the shell or the kernel.
for how in start_from_shell start; do
  rm -f data.dat.save
  $how
  change_and_hang_up
  [ -f data.dat.save ] || fail "$how: no rescue file after SIGHUP: $(cat err.txt)"
  grep -qx "xydraw: unsaved changes written to data.dat.save" err.txt || fail "$how: standard error: $(cat err.txt)"
  cmp -s data.dat "$sample" || fail "$how: the data file changed"
  cmp -s data.dat.save defaults.dat || fail "$how: the rescue file is not the changed workspace"
  reread data.dat.save | cmp -s - data.dat.save || fail "$how: the rescue file does not read back whole"
done

# 2. No change, then the pane is killed: no rescue file.
for how in start_from_shell start; do
  $how
  tm kill-pane -t x
  gone
  [ "$(ls data.dat.save* | wc -l)" -eq 1 ] || fail "$how: a rescue file without a change: $(ls)"
  [ ! -s err.txt ] || fail "$how: standard error without a change: $(cat err.txt)"
done

# 3. A change, then SIGTERM: the earlier rescue file stays, the next name is taken.
start
tm send-keys -t x s
wait_for "Are you sure you want to restart?"
tm send-keys -t x y
wait_for "File is : no file given"
kill -TERM "$pid"
gone
grep -qx "xydraw: unsaved changes written to data.dat.save.1" err.txt || fail "standard error: $(cat err.txt)"
cmp -s data.dat.save.1 defaults.dat || fail "the second rescue file is not the changed workspace"
cmp -s data.dat.save defaults.dat || fail "the first rescue file changed"
cmp -s data.dat "$sample" || fail "the data file changed"

# 4. Each signal that ends a session leaves the rescue copy: SIGINT and
# SIGQUIT (kill, or the keys where the terminal sends them as signals) as
# SIGHUP and SIGTERM do.
for sig in INT QUIT HUP TERM; do
  cp "$sample" "sig-$sig.dat"
  start "sig-$sig.dat"
  tm send-keys -t x s
  wait_for "Are you sure you want to restart?"
  tm send-keys -t x y
  wait_for "File is : no file given"
  kill -"$sig" "$pid"
  gone
  grep -qx "xydraw: unsaved changes written to sig-$sig.dat.save" err.txt || fail "SIG$sig: standard error: $(cat err.txt)"
  cmp -s "sig-$sig.dat.save" defaults.dat || fail "SIG$sig: the rescue file is not the changed workspace"
  cmp -s "sig-$sig.dat" "$sample" || fail "SIG$sig: the data file changed"
done

# 5. While a command of o runs, Ctrl-C and Ctrl-\ are the command's: it is
# interrupted, the program goes on.
start
tm send-keys -t x o
wait_for "DOS command? >"
tm send-keys -t x "sleep 30; echo AFTER" Enter
sleep 0.5
tm send-keys -t x C-c
sleep 0.5
tm send-keys -t x "sleep 30; echo AFTER" Enter
sleep 0.5
tm send-keys -t x 'C-\'
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended on a key meant for the command: $(cat err.txt)"
tm send-keys -t x exit Enter
wait_for "MAIN MENU"
grep -q AFTER pane && fail "the command was not interrupted"
tm send-keys -t x e n
gone

# 6. Under a file size limit of 1 KiB a save of 2 KiB fails with a message
# (no SIGXFSZ kills the program); the program goes on, the file stays whole
# and no temporary file is left.
{ head -n 10 "$sample" | tr -d '\r'; echo "many,0"; for i in $(seq 100); do echo "$i , $i.5"; done; echo "e , e"
  for n in $(seq 9); do printf 'empty,%d\ne , e\n' "$n"; done; printf '\032\n'; } | sed 's/$/\r/' >big.dat
cp big.dat big.orig
start big.dat "ulimit -f 1"
tm send-keys -t x w
wait_for "file name :"
tm send-keys -t x big.dat Enter
wait_for "file write failed"
tm send-keys -t x x
wait_for "MAIN MENU"
cmp -s big.dat big.orig || fail "the data file changed under the size limit"
ls -a | grep -q '^\.xydraw-' && fail "a temporary file was left: $(ls -a)"
tm send-keys -t x e n
gone
[ ! -s err.txt ] || fail "standard error after the exit: $(cat err.txt)"
echo "ok"
