#!/usr/bin/env bash
# A table at the limit of 100000 rows through the real binary: read whole,
# drawn, fitted, exported, edited on its last page, undone and written; one
# of 105000 rows is read to the limit with a message.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs python3
cd "$work" || exit 1
py=/usr/bin/python3
$py - <<'PY'
with open("big.csv", "w") as f:
    f.write("x,y\n" + "".join(f"{i},{2 * i + 0.5}\n" for i in range(1, 100001)))
with open("over.csv", "w") as f:
    f.write("x,y\n" + "".join(f"{i},{i % 7}\n" for i in range(1, 105001)))
PY

out=$("$bin" --fit poly:1 --set 0 big.csv 2>err.txt) || fail "the fit of 100000 rows failed: $(cat err.txt)"
grep -qF "big.csv: 100000 rows, 1 data set" err.txt || fail "the read of 100000 rows said: $(cat err.txt)"
$py -c '
import json, sys
fit = json.loads(sys.argv[1])
a0, a1 = fit["coefficients"]
assert fit["n"] == 100000 and abs(a1 - 2) < 1e-12 and abs(a0 - 0.5) < 1e-6, fit
' "$out" || fail "the fit of 100000 rows: $out"

"$bin" --png big.png big.csv 2>/dev/null || fail "--png of 100000 rows failed"
[ -s big.png ] || fail "no picture of 100000 rows"

# After the message of the read (a key), the point editor goes to the last point (Home), a value is typed over its
# x; the file written holds it, undo takes it back, and the export holds every row.
printf '%s' 'xl0<Home>100000<Enter>7<Enter><Esc>wedited.dat<Enter>uwundone.dat<Enter>wexport.csv<Enter>en' >keys
"$bin" --keys keys --screen screen big.csv >/dev/null 2>&1
for f in edited.dat undone.dat export.csv; do [ -s "$f" ] || fail "$f not written"; done
tr -d '\r' <edited.dat | grep -qx '7 , 200000.5' || fail "the edit of point 100000 is not in the file"
tr -d '\r' <undone.dat | grep -qx '100000 , 200000.5' || fail "undo did not bring point 100000 back"
[ "$(tr -d '\r' <undone.dat | grep -c ' , ')" = 100015 ] || fail "the file does not hold 100000 points (and 15 other pairs)"
[ "$(tr -d '\r' <export.csv | grep -c '^0,')" = 100000 ] || fail "the export does not hold 100000 rows"
tr -d '\r' <export.csv | tail -1 | grep -qx '0,y,100000,200000.5' || fail "the export's last row: $(tail -1 export.csv)"

"$bin" --fit poly:0 --set 0 over.csv >/dev/null 2>err.txt || fail "the table of 105000 rows was refused"
grep -qF "105000 rows, 1 data set; the first 100000 rows read, 5000 left out" err.txt ||
  fail "the message of 105000 rows: $(cat err.txt)"
echo ok
