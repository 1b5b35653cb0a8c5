# Helpers the end-to-end scripts share, sourced after they have set $work (a
# scratch directory) and tm (tmux on the script's current socket): fail and
# wait_for, which read the pane of the tmux window "x" into "$work/pane".

# Reports the failure with the last pane seen and ends the script.
fail() { echo "FAIL: $*"; [ -f "$work/pane" ] && cat "$work/pane"; exit 1; }

# Waits until the pane shows the text (up to 10 s).
wait_for() {
  for _ in $(seq 100); do
    tm capture-pane -p -t x >"$work/pane" 2>/dev/null
    grep -qF -- "$1" "$work/pane" && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $1"
}
