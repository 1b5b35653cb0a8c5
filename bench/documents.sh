#!/usr/bin/env bash
# Headless outputs side by side with gnuplot: --png, --hpgl, --svg and --pdf
# of ten data sets of 100 points against gnuplot's pngcairo, hpgl, svg and
# pdfcairo terminals on the same points, the same on a log y axis against
# the same terminals, the smooth --size 1920x1440 --png against pngcairo at
# that size, and --version against a trivial C++
# program that links libpng. Whole processes, the median of 10 runs each
# (hyperfine), then the ratios and the goals they are held to, and the SVG
# sizes; "null" rows write to /dev/null, which shows what the safe write of a
# regular file (a temporary file synced to disk, then renamed) costs. Not a
# test: the numbers depend on the machine.
#
# Usage: bench/documents.sh [XYDRAW]   (default build/xydraw)
set -eu
bin=$(realpath "${1:-build/xydraw}")
for tool in hyperfine gnuplot g++ /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "bench/documents.sh: $tool is missing (make setup installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The points: data set n has x = 1..100, y = 9n + (37 i mod 11), each with
# symbols joined by lines in a line style of its own.
/usr/bin/python3 - <<'PY'
sym, lt = "stdpqriecl", [1, 3, 4, 5, 6, 7, 8, 1, 3, 4]
rows = ["ten data sets of 100 points", "x-axis-- limits- interval- label", "0 , 100", "10 , x",
        "y-axis-- limits- interval- label", "0 , 100", "10 , y"]
styles = [f"{n + 1},{lt[n]},4,{sym[n]}" for n in range(10)]
rows += ["; ".join(styles[:5]) + "; ", "; ".join(styles[5:]) + "; ", "85 , 95"]
blocks = []
for n in range(10):
    pts = [(i, n * 9 + (i * 37) % 11) for i in range(1, 101)]
    rows += [f"data set,{n}"] + [f"{x} , {y}" for x, y in pts] + ["e , e"]
    blocks.append("\n".join(f"{x} {y}" for x, y in pts))
open("ten.dat", "w", newline="").write("\r\n".join(rows) + "\r\n")
open("ten.txt", "w").write("\n\n\n".join(blocks) + "\n")
PY
for term in "svg size 640,480" "pdfcairo size 640,480" "pngcairo size 640,480" hpgl "pngcairo size 1920,1440"; do
  name=${term%% *}
  [ "$term" = "pngcairo size 1920,1440" ] && name=pngcairo-big
  cat >"$name.gp" <<GP
set terminal $term
set output 'gnuplot.$name'
set title 'ten data sets of 100 points'
set xlabel 'x'
set ylabel 'y'
set xrange [0:100]
set yrange [0:100]
set xtics 10
set ytics 10
plot for [n=0:9] 'ten.txt' index n with linespoints pt n+4 dt n%5+1 title 'data set'
GP
done
printf '#include <png.h>\nint main() { return png_access_version_number() ? 0 : 1; }\n' >trivial.cpp
g++ -O2 -o trivial trivial.cpp -lpng

run() {  # name, then the command
  hyperfine -N --runs 10 --warmup 3 --style none --export-json "$1.json" "$2" >/dev/null
}
run xydraw-png "$bin --png out.png ten.dat"
run xydraw-png-big "$bin --size 1920x1440 --png big.png ten.dat"
run xydraw-hpgl "$bin --hpgl out.hpgl ten.dat"
run xydraw-svg "$bin --svg out.svg ten.dat"
run xydraw-pdf "$bin --pdf out.pdf ten.dat"
for out in png hpgl svg pdf; do run "xydraw-$out-log" "$bin --log y --$out out-log.$out ten.dat"; done
run xydraw-version "$bin --version"
# The same outputs written to a device: no temporary file, no fsync (the
# write policy syncs a regular file before renaming it into place).
run xydraw-png-null "$bin --png /dev/null ten.dat"
run xydraw-hpgl-null "$bin --hpgl /dev/null ten.dat"
for term in svg pdfcairo pngcairo hpgl pngcairo-big; do run "gnuplot-$term" "gnuplot $term.gp"; done
run trivial ./trivial

/usr/bin/python3 - <<'PY'
import json
import os

def median(name):
    return json.load(open(name + ".json"))["results"][0]["median"] * 1000

rows = [("--png", "xydraw-png", "gnuplot-pngcairo", 0.1), ("--png 1920", "xydraw-png-big", "gnuplot-pngcairo-big", 0.5),
        ("--hpgl", "xydraw-hpgl", "gnuplot-hpgl", 0.2),
        ("--svg", "xydraw-svg", "gnuplot-svg", 0.5), ("--pdf", "xydraw-pdf", "gnuplot-pdfcairo", 0.5),
        ("--png log", "xydraw-png-log", "gnuplot-pngcairo", 0.1), ("--hpgl log", "xydraw-hpgl-log", "gnuplot-hpgl", 0.2),
        ("--svg log", "xydraw-svg-log", "gnuplot-svg", 0.5), ("--pdf log", "xydraw-pdf-log", "gnuplot-pdfcairo", 0.5),
        ("--version", "xydraw-version", "trivial", 1.5),
        ("--png null", "xydraw-png-null", "gnuplot-pngcairo", 0.1), ("--hpgl null", "xydraw-hpgl-null", "gnuplot-hpgl", 0.2)]
print(f"{'xydraw':<11}{'ms':>7}   {'against':<18}{'ms':>7}{'ratio':>8}{'goal':>7}")
for what, ours, theirs, goal in rows:
    a, b = median(ours), median(theirs)
    verdict = "" if a / b <= goal else "  (over the goal)"
    print(f"{what:<11}{a:7.2f}   {theirs:<18}{b:7.2f}{a / b:8.2f}{goal:7.2f}{verdict}")
ours, theirs = os.path.getsize("out.svg"), os.path.getsize("gnuplot.svg")
print(f"SVG size: xydraw {ours} bytes, gnuplot {theirs} bytes ({ours / theirs:.2f})")
PY
