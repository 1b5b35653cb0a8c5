#!/usr/bin/env bash
# The sample's SVG looks the same in two independent renderers, rsvg
# (librsvg) and CairoSVG, in the print and the screen style: away from the
# texts, whose fonts the two hint differently, every pixel has the same
# colour within antialiasing; each text is drawn in the same colour, and its
# ink starts where the other renderer's does, so leading blanks are kept.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs rsvg-convert convert
py=/usr/bin/python3  # Debian's, with numpy and CairoSVG
$py -c 'import numpy' 2>/dev/null || missing numpy
$py -c 'import cairosvg' 2>/dev/null || missing "CairoSVG (python3-cairosvg)"
bin=${XYDRAW:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$XY_SOURCE_DIR/tests/support"

cat >"$work/judge.py" <<'PY'
import sys
import xml.etree.ElementTree as et
import numpy as np
import ppm

name, svg, first, second = sys.argv[1:5]


def read(path):
    w, h, px = ppm.read_ppm(path)
    return np.frombuffer(px, dtype=np.uint8).reshape(h, w, 3).astype(int)


a, b = read(first), read(second)
page = a[0, -1]  # the top right corner is blank in the sample
texts = []
keep = np.ones(a.shape[:2], dtype=bool)
for t in et.parse(svg).getroot().iter('{http://www.w3.org/2000/svg}text'):
    x, y = int(float(t.get('x'))), int(float(t.get('y'))) - 7
    box = (slice(max(0, y - 2), y + 10), slice(max(0, x - 2), x + 8 * len(t.text) + 2))
    keep[box] = False
    texts.append((t.text, box))
checks = [(a.shape == b.shape == (480, 640, 3), f"{name}: both render at 640 x 480")]
# A colour apart by more than antialiasing's error on a smoothed edge.
apart = np.abs(a - b).sum(axis=2) > 60
where = list(zip(*np.nonzero(apart & keep)))[:5]
checks.append((not (apart & keep).any(), f"{name}: lines and symbols in the same colours ({(apart & keep).sum()} pixels apart {where})"))


def ink(image, box):
    """The colours of a text's strongly inked pixels and its first inked column."""
    r = image[box]
    inked = np.abs(r - page).sum(axis=2) > 300
    columns = np.nonzero(inked.any(axis=0))[0]
    return r[inked], (columns.min() if len(columns) else None)


for text, box in texts:
    (ia, left_a), (ib, left_b) = ink(a, box), ink(b, box)
    if not len(ia) or not len(ib):
        checks.append((len(ia) == len(ib) == 0, f"{name}: {text!r} drawn by both or neither"))
        continue
    # The most inked pixel: the text's own colour, or a line it crosses.
    ca, cb = ia[np.abs(ia - page).sum(axis=1).argmax()], ib[np.abs(ib - page).sum(axis=1).argmax()]
    checks.append((np.abs(ca - cb).sum() <= 90, f"{name}: {text!r} in {tuple(ca)} and {tuple(cb)}"))
    checks.append((abs(left_a - left_b) <= 4, f"{name}: {text!r} starts at {left_a} and {left_b}"))
failed = [what for ok, what in checks if not ok]
for what in failed:
    print("FAIL " + what)
print(f"{'FAIL' if failed else 'ok  '} {name}: {len(checks) - len(failed)} of {len(checks)} checks")
sys.exit(1 if failed else 0)
PY

for style in print screen; do
  "$bin" --style $style --svg "$work/$style.svg" "$XY_SOURCE_DIR/examples/sample.dat" || fail "xydraw failed"
  rsvg-convert -w 640 -h 480 -o "$work/$style-rsvg.png" "$work/$style.svg" || fail "rsvg-convert cannot render the SVG"
  $py -m cairosvg -W 640 -H 480 -o "$work/$style-cairosvg.png" "$work/$style.svg" || fail "CairoSVG cannot render the SVG"
  for f in rsvg cairosvg; do
    convert "$work/$style-$f.png" -background "$( [ $style = print ] && echo white || echo black )" -flatten -depth 8 \
      "$work/$style-$f.ppm" || fail "cannot read $style-$f.png"
  done
  $py "$work/judge.py" "$style style" "$work/$style.svg" "$work/$style-rsvg.ppm" "$work/$style-cairosvg.ppm" \
    || fail "rsvg and CairoSVG do not draw the $style style alike"
done
echo PASS
