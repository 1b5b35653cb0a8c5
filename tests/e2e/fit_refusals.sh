#!/usr/bin/env bash
# Every refusal of the curve-fit and transform menus, through the real binary:
# the message is shown, and after its key the data file written is byte for
# byte the one written before the command.
set -u
bin=${XYDRAW:?}
data=${XY_SOURCE_DIR:?}/tests/fixtures/data/fit_refusals.dat
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# Keys after the main menu, up to the refusal's wait | the message shown.
while IFS='|' read -r keys message; do
  [ -z "$keys" ] && continue
  printf '%s' "$keys" >wait.keys
  "$bin" --keys wait.keys --screen screen "$data" >/dev/null 2>&1
  grep -qF -- "$message" screen || { echo "FAIL: $keys does not show: $message"; cat screen; failed=1; }
  rm -f before.dat after.dat
  printf 'wbefore.dat<Enter>%sxewafter.dat<Enter>en' "$keys" >run.keys
  "$bin" --keys run.keys "$data" >/dev/null 2>&1
  status=$?
  if [ $status -ne 0 ] || ! cmp -s before.dat after.dat; then
    echo "FAIL: $keys (status $status) changed the data:"
    diff <(tr -d '\r' <before.dat) <(tr -d '\r' <after.dat)
    failed=1
  fi
done <<'CASES'
cy012| data set 0 holds no points
cg01| data set 0 holds no points
cb01| data set 0 holds no points
cy111| order 1 needs 2 different x values, there are 1
cy215| order 5 needs 6 different x values, there are 3
cg21| point 2: no logarithm of 0
cx21| point 3: no logarithm of -2
cw21| point 2: no logarithm of 0
cm11| NO UNIQUE SOLUTION!
cx91| SOLUTION OUT OF RANGE!
cm65| the last data set is below the first
cm56| data set 6 holds fewer points than data set 5
cm57|Data Sets must have the same dependent (y) variables
cm00| data set 0 holds no points
tn20x1<Enter>0<Enter>| point 2: no logarithm of 0
tb21y1<Enter>0<Enter>| point 3: no logarithm of -2
tw20y1<Enter>0.5<Enter>0<Enter>| point 3: no real power -2^0.5
tw20x1<Enter>-1<Enter>0<Enter>| point 2: no real power 0^-1
tx20y1<Enter>1000<Enter>0<Enter>| point 1: result out of range
ti20b1e308<Enter>0<Enter>| point 2: result out of range
tt30| three-point smoothing needs 3 points, data set 3 has 2
tf40| five-point smoothing needs 5 points, data set 4 has 4
CASES
[ $failed = 0 ] && echo ok
exit $failed
