#!/usr/bin/env bash
# Sized outputs as their readers meet them:
# - --size 8.5cmx6.4cm makes a PDF page (pdfinfo) and an SVG page
#   (rsvg-convert to PDF, then pdfinfo) of 8.5 x 6.4 cm, whose texts are at
#   least 6 pt and lines at least 0.5 pt, and which still hold their texts
#   as text; --font-size and --line-width set both;
# - --size 1920x1440 --png is a smooth picture of that size: grey levels
#   between the page and the ink, the frame where the exact raster has it,
#   scaled; --png alone stays the 640 x 480 palette raster.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs rsvg-convert pdfinfo pdftotext convert python3
py=/usr/bin/python3
bin=${XYDRAW:?}
work=$(mktemp -d)
cp "$XY_SOURCE_DIR/examples/sample.dat" "$work/"
sample=$work/sample.dat
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$XY_SOURCE_DIR/tests/support"

page() {  # the page size pdfinfo gives a PDF, in points
  pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p'
}

cat >"$work/sizes.py" <<'PY'
"""The smallest font size and line width of a document, in points."""
import re
import sys
import zlib
import xml.etree.ElementTree as et

path = sys.argv[1]
if path.endswith('.pdf'):
    pdf = open(path, 'rb').read()
    start = pdf.index(b'stream\n') + 7
    ops = zlib.decompress(pdf[start:pdf.rindex(b'\nendstream')]).decode('latin-1')
    cm = re.search(r'([\d.]+) 0 0 ([\d.]+) [\d.-]+ [\d.-]+ cm', ops)
    scale = float(cm.group(1)) if cm else 1.0
    fonts = [float(v) * scale for v in re.findall(r'/F1 ([\d.]+) Tf', ops)]
    lines = [float(v) * scale for v in re.findall(r'(?m)^ ?([\d.]+) w$', ops)] or [scale]
else:
    root = et.parse(path).getroot()
    width = root.get('width')
    scale = float(width[:-2]) / 640 if width.endswith('pt') else 0.75
    fonts, lines = [], []
    for e in root.iter():
        if e.get('font-size'):
            fonts.append(float(e.get('font-size')) * scale)
        if e.get('stroke-width'):
            lines.append(float(e.get('stroke-width')) * scale)
    lines = lines or [scale]
print(f'{min(fonts):.3f} {min(lines):.3f}')
PY

sizes() {  # two documents, a condition on their smallest font and line, what it means when it fails
  for doc in "$1" "$2"; do
    read -r font line <<<"$($py "$work/sizes.py" "$work/$doc")"
    $py -c "import sys; font, line = $font, $line; sys.exit(0 if $3 else 1)" ||
      fail "$doc: texts of $font pt and lines of $line pt, $4"
  done
}

"$bin" --size 8.5cmx6.4cm --svg "$work/col.svg" --pdf "$work/col.pdf" "$sample" || fail "xydraw failed"
rsvg-convert -f pdf -o "$work/col-svg.pdf" "$work/col.svg" || fail "rsvg-convert cannot read the SVG"
for doc in col.pdf col-svg.pdf; do
  read -r w h <<<"$(page "$work/$doc")"
  $py -c "import sys; sys.exit(0 if abs($w - 240.94) < 0.1 and abs($h - 181.42) < 0.1 else 1)" ||
    fail "$doc: the page is $w x $h pt, not 8.5 x 6.4 cm (240.94 x 181.42)"
done
echo "ok   8.5 x 6.4 cm pages (pdfinfo, rsvg-convert)"
sizes col.pdf col.svg "font >= 5.999 and line >= 0.4999" "not at least 6 and 0.5"
echo "ok   texts of at least 6 pt, lines of at least 0.5 pt"
pdftotext "$work/col.pdf" - | grep -q "Cooling of a cup of tea" || fail "the sized PDF lost its texts"

"$bin" --size 8.5cmx6.4cm --font-size 8 --line-width 0.3 --svg "$work/own.svg" --pdf "$work/own.pdf" "$sample" ||
  fail "xydraw failed with --font-size and --line-width"
sizes own.pdf own.svg "7.999 <= font < 8.01 and 0.2999 <= line < 0.31" "not 8 and 0.3"
echo "ok   --font-size and --line-width"

"$bin" --size 1920x1440 --png "$work/big.png" --style print "$sample" || fail "xydraw failed for the 1920 x 1440 PNG"
"$bin" --png "$work/exact.png" --style print "$sample" || fail "xydraw failed for the PNG"
for f in big exact; do convert "$work/$f.png" -depth 8 "$work/$f.ppm" || fail "cannot read $f.png"; done
$py - "$work/exact.ppm" "$work/big.ppm" <<'PY' || fail "the 1920 x 1440 PNG is not the plot smoothed"
import sys
import ppm

ew, eh, exact = ppm.read_ppm(sys.argv[1])
w, h, big = ppm.read_ppm(sys.argv[2])
def grey(px, w, x, y):
    return sum(px[3 * (y * w + x) + k] for k in range(3)) // 3
checks = [((w, h) == (1920, 1440), f"1920 x 1440, not {w} x {h}")]
levels = {grey(big, w, x, y) for y in range(0, h, 3) for x in range(0, w, 3)}
checks.append((len(levels) > 32, f"{len(levels)} grey levels: not smoothed"))
# The frame of the exact raster (left edge x = 65, top y = 15), three times
# as large: ink within two pixels of the tripled middles.
def ink(x, y):
    return any(grey(big, w, x + dx, y + dy) < 128 for dx in range(-2, 3) for dy in range(-2, 3))
edge = all(ink(int(65.5 * 3), int((y + 0.5) * 3)) for y in range(20, 440, 10))
top = all(ink(int((x + 0.5) * 3), int(15.5 * 3)) for x in range(70, 630, 10))
checks.append((edge and top, "the frame is not where the raster has it, tripled"))
checks.append(((ew, eh) == (640, 480), f"--png alone is {ew} x {eh}"))
bad = [m for ok, m in checks if not ok]
for m in bad:
    print("FAIL " + m)
sys.exit(1 if bad else 0)
PY
echo "ok   a smooth 1920 x 1440 PNG, the frame in its place"
file "$work/exact.png" | grep -q "640 x 480, [0-9]-bit colormap" || fail "--png alone is no longer the palette raster"
echo "ok   --png alone: the 640 x 480 raster"
