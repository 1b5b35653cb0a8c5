#!/usr/bin/env bash
# SVG and PDF output of the sample plot: the SVG is well-formed XML that
# rsvg-convert renders, the PDF passes qpdf --check and pdftoppm renders it;
# at twice the size the frame, the ticks and the data points land where the
# exact 640 x 480 PNG has them, doubled; the PDF's texts are text. A name
# that cannot be written fails with a message and keeps the earlier file.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs rsvg-convert qpdf pdftoppm pdftotext convert python3
bin=${XYDRAW:?}
sample=${XY_SOURCE_DIR:?}/examples/sample.dat
work=$(mktemp -d)
# A copy, so that nothing the program writes beside its data file lands in the source tree.
cp "$sample" "$work/sample.dat" && sample=$work/sample.dat
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --png "$work/plot.png" --svg "$work/plot.svg" --pdf "$work/plot.pdf" "$sample" || fail "xydraw failed"
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' \
  "$work/plot.svg" || fail "the SVG is not an SVG document"
rsvg-convert -w 1280 -h 960 -o "$work/svg.png" "$work/plot.svg" || fail "rsvg-convert cannot render the SVG"
qpdf --check "$work/plot.pdf" >"$work/qpdf.txt" 2>&1 || { cat "$work/qpdf.txt"; fail "qpdf finds faults in the PDF"; }
pdftoppm -r 144 -singlefile -png "$work/plot.pdf" "$work/pdf" || fail "pdftoppm cannot render the PDF"
for f in plot svg pdf; do convert "$work/$f.png" -depth 8 "$work/$f.ppm" || fail "cannot read $f.png"; done

cat >"$work/judge.py" <<'PY'
import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.environ['XY_SOURCE_DIR'], 'tests', 'support'))
import ppm


def read_ppm(path):
    """Width, height and whether a pixel is lit (light on the dark plot)."""
    w, h, px = ppm.read_ppm(path)
    return w, h, lambda x, y: 0 <= x < w and 0 <= y < h and min(px[3 * (y * w + x):3 * (y * w + x) + 3]) > 100

ew, eh, exact = read_ppm(sys.argv[1])
name, (w, h, lit) = sys.argv[3], read_ppm(sys.argv[2])
k = w / ew
def near(x, y, r=1):  # a lit pixel within r of the doubled middle of exact pixel (x, y)
    cx, cy = int((x + 0.5) * k), int((y + 0.5) * k)
    return any(lit(cx + dx, cy + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1))

checks = [((w, h) == (1280, 960), f"{name} renders at 1280 x 960")]
# The frame: the exact image's edges at 65, 639 x 15, 445.
checks.append((all(near(x, y) for x in range(65, 640, 7) for y in (15, 445)), f"{name}: top and bottom edges"))
checks.append((all(near(x, y) for y in range(15, 446, 7) for x in (65, 639)), f"{name}: left and right edges"))
# Ticks: the lit columns just inside the top edge, and the rows with ticks in
# from both side edges.
top = [x for x in range(67, 638) if exact(x, 18)]
right = [y for y in range(17, 444) if all(exact(x, y) for x in list(range(634, 640)) + list(range(65, 71)))]
checks.append((len(top) >= 5 and all(near(x, 18) for x in top), f"{name}: x ticks at {top}"))
checks.append((len(right) >= 3 and all(near(636, y) for y in right), f"{name}: y ticks at {right}"))
# The measured points, squares of 7 x 7 pixels: their corners.
pts = [(0, 92.1), (5, 80.3), (10, 70.8), (15, 62.4), (20, 55.9), (25, 50.2), (30, 45.6), (40, 38.9), (50, 34.1)]
corners = [(int(x * 574 / 60 + 65) + dx, int(430 - (y - 20) * 430 / 80 + 15) + dy) for x, y in pts for dx in (-3, 3) for dy in (-3, 3)]
checks.append((all(exact(x, y) for x, y in corners), "the exact image has the squares' corners"))
checks.append((all(near(x, y) for x, y in corners), f"{name}: the squares' corners"))
for ok, what in checks:
    print(("ok   " if ok else "FAIL ") + what)
sys.exit(0 if all(ok for ok, _ in checks) else 1)
PY
python3 "$work/judge.py" "$work/plot.ppm" "$work/svg.ppm" SVG || fail "the SVG's drawing is not where the PNG's is"
python3 "$work/judge.py" "$work/plot.ppm" "$work/pdf.ppm" PDF || fail "the PDF's drawing is not where the PNG's is"

pdftotext "$work/plot.pdf" "$work/text.txt" || fail "pdftotext cannot read the PDF"
for text in "Cooling of a cup of tea" "time (min)" "temperature (C)" "100.00" "10.00" "60.00" measured \
            "model 22+70exp(-t/22)"; do
  grep -qF -- "$text" "$work/text.txt" || fail "the PDF has no text \"$text\""
done
echo "ok   the PDF's texts are text"

# A file that cannot be written: a message, status 1, the earlier file kept.
mkdir "$work/ro" && echo keep >"$work/ro/plot.svg" && chmod 555 "$work/ro"
if [ "$(id -u)" != 0 ]; then
  "$bin" --svg "$work/ro/plot.svg" "$sample" 2>"$work/err" && fail "writing into a read-only directory succeeded"
  grep -qF "cannot write $work/ro/plot.svg" "$work/err" || fail "no message: $(cat "$work/err")"
  [ "$(cat "$work/ro/plot.svg")" = keep ] || fail "the earlier file was changed"
fi
# The same where root writes too: a file-size limit of 1 KiB binds everyone
# (the program takes a write past it as a failure, not as SIGXFSZ's end).
echo keep >"$work/plot-kept.svg"
(ulimit -f 1; exec "$bin" --svg "$work/plot-kept.svg" "$sample") 2>"$work/err" &&
  fail "writing past the file-size limit succeeded"
grep -qF "cannot write $work/plot-kept.svg" "$work/err" || fail "no message past the limit: $(cat "$work/err")"
[ "$(cat "$work/plot-kept.svg")" = keep ] || fail "the earlier file was changed past the limit"
"$bin" --pdf "$work/missing/plot.pdf" "$sample" 2>"$work/err" && fail "writing into a missing directory succeeded"
grep -qF "cannot write $work/missing/plot.pdf" "$work/err" || fail "no message: $(cat "$work/err")"
echo PASS
