#!/usr/bin/env bash
# Ten data sets of 100,000 points side by side with the usual tools: a CSV
# table of x and ten y columns (100,000 rows, values of 6 significant digits)
# read in process against pandas.read_csv, --png of it as a whole process
# against gnuplot's pngcairo of the same points (linespoints, as a table's
# default style draws them), the order-9 fit of data set 0 in process against
# numpy.polyfit, the preview's redraw of all 1,000,000 points after v (in
# process; no other tool draws this preview), and the peak memory of a
# key-script session of 60 changes on the table against the raw data's
# 16 MB. Prints medians and ratios with their goals. Not a test: the numbers
# depend on the machine.
#
# The session's 60 changes are 20 rounds of three: a linear transform of
# data set k into data set k+1 (a new data set), a point edit of data set k
# (a y value on the first page, then on the last page, in turn) and an edit
# of data set k's label (no points), k = 0..9 twice; the program then ends
# without saving. Then the count of those changes that u still undoes. A
# session at a terminal holds about the same: its rescue copy is a copy of
# the workspace that shares the points, formatted only when a signal ends
# the program.
#
# Usage: bench/realdata.sh [BUILD]   (default build: BUILD/xydraw and
# BUILD/xydraw_bench)
set -eu
build=$(realpath "${1:-build}")
bin=$build/xydraw
py=/usr/bin/python3  # Debian's, with pandas and numpy
for tool in hyperfine gnuplot /usr/bin/time "$py" "$bin" "$build/xydraw_bench"; do
  command -v "$tool" >/dev/null || { echo "bench/realdata.sh: $tool is missing (make setup installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$py" - <<'PY'
import numpy as np
rng = np.random.default_rng(23)
x = np.arange(1, 100001) * 0.01
cols = [x] + [10 * n + 5 * np.sin(x / (n + 1)) + rng.normal(0, 1, x.size) for n in range(10)]
with open("table.csv", "w") as f:
    f.write("x," + ",".join(f"set {n}" for n in range(10)) + "\n")
    np.savetxt(f, np.column_stack(cols), fmt="%.6g", delimiter=",")

# The session, then the same changes followed by u pressed a given number of
# times (the count that still undoes is found from those).
def changes():
    keys = ["x"]  # the key after the read's message
    for r in range(20):
        k = r % 10
        keys.append(f"ti{k}{(k + 1) % 10}y1.5<Enter>{r}<Enter><Esc>")
        point = "<Down>" if r % 2 == 0 else "<Home>100000<Enter><Right>"
        keys.append(f"l{k}{point}{r + 0.25}<Enter><Esc>")
        keys.append("mc" + "<Down>" * k + f"run {r}<Enter><Esc><Esc>")
    return "".join(keys)
open("session.keys", "w").write(changes() + "en")
for u in range(0, 62):
    open(f"undo{u}.keys", "w").write(changes() + "u" * u)
PY
cat >png.gp <<'GP'
set terminal pngcairo size 640,480
set output 'gnuplot.png'
set datafile separator ','
set key autotitle columnhead
plot for [k=2:11] 'table.csv' using 1:k with linespoints
GP

XY_TABLE=$work/table.csv "$build/xydraw_bench" --benchmark_filter=RealData --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >ours.json 2>/dev/null
"$py" - <<'PY'
import json, timeit
import numpy as np
import pandas as pd

def median_ms(stmt, number):
    runs = timeit.repeat(stmt, number=number, repeat=5, globals=globals())
    return sorted(runs)[2] / number * 1000

table = pd.read_csv("table.csv")
x, y = table["x"].to_numpy(), table["set 0"].to_numpy()
json.dump({"read": median_ms('pd.read_csv("table.csv")', 3), "fit": median_ms("np.polyfit(x, y, 9)", 10)},
          open("theirs.json", "w"))
PY
hyperfine -N --runs 5 --warmup 1 --style none --export-json png.json \
  "$bin --png out.png table.csv" "gnuplot png.gp" >/dev/null 2>&1
/usr/bin/time -v "$bin" --keys session.keys table.csv >/dev/null 2>time.txt </dev/null || true
# The changes u still undoes: the most presses of u after which the status
# line does not say there is nothing to undo, found by bisection.
undoes() {  # whether the u-th press of u still undoes a change
  "$bin" --keys "undo$1.keys" --screen screen.txt table.csv >/dev/null 2>&1 || true
  ! head -1 screen.txt | grep -q "nothing to undo"
}
held=0 over=61
while [ $((over - held)) -gt 1 ]; do
  mid=$(((held + over) / 2))
  if undoes "$mid"; then held=$mid; else over=$mid; fi
done

HELD=$held "$py" - <<'PY'
import json, os, re
ours = {b["run_name"]: b["real_time"] for b in json.load(open("ours.json"))["benchmarks"]
        if b.get("aggregate_name") == "median"}
theirs = json.load(open("theirs.json"))
png = [r["median"] * 1000 for r in json.load(open("png.json"))["results"]]
peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", open("time.txt").read()).group(1)) / 1000
raw = 10 * 100000 * 2 * 8 / 1e6
rows = [("read the CSV table", ours["RealData/ReadTable"], "pandas.read_csv", theirs["read"], "ms", None),
        ("--png of the table", png[0], "gnuplot pngcairo", png[1], "ms", 0.2),
        ("poly:9 fit, 100000 points", ours["RealData/PolyFit9"], "numpy.polyfit", theirs["fit"], "ms", None),
        ("redraw after v", ours["RealData/Redraw"], "-", None, "ms", None),
        ("peak memory, session", peak, "raw data", raw, "MB", 3.0)]
print(f"{'xydraw':<28}{'ours':>9}   {'against':<18}{'theirs':>9}{'ratio':>8}{'goal':>7}")
for what, a, other, b, unit, goal in rows:
    ratio = f"{a / b:8.2f}" if b else f"{'':8}"
    aim = f"{goal:7.2f}" if goal else f"{'':7}"
    verdict = "  (over the goal)" if goal and a / b > goal else ""
    theirs_text = f"{b:9.1f}" if b else f"{'':9}"
    print(f"{what:<28}{a:9.1f}   {other:<18}{theirs_text}{ratio}{aim}{verdict}  {unit}")
print(f"undo steps of the session's 60 that u still undoes: {os.environ['HELD']}")
PY
