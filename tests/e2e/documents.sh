#!/usr/bin/env bash
# SVG, PDF and PNG output as a reader of the documents meets them:
# - the sample's SVG is well-formed XML whose texts are <text> elements, the
#   PDF passes qpdf --check and its texts are text (pdftotext), every
#   character of a Unicode title included, in an embedded font; both are in
#   the print style, dark on a white page, and at twice the size the frame,
#   ticks and points land where the exact 640 x 480 PNG has them;
# - a plot of all ten symbols and every line type, each data set in its own
#   pen: the SVG (rsvg-convert) and the PDF (pdftoppm) rendered at 640 x 480
#   put every colour's strokes within two pixels of where the exact raster in
#   the print style has them, and the other way round (texts aside, whose
#   font is another);
# - a name that cannot be written fails with a message and keeps the earlier
#   file, also under a file size limit;
# - the manual has no line that the formatter drops, and it and --help
#   describe the styles.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs rsvg-convert qpdf pdftoppm pdftotext pdffonts convert groff man python3
py=/usr/bin/python3  # Debian's, with its numpy
$py -c 'import numpy' 2>/dev/null || missing numpy
bin=${XYDRAW:?}
work=$(mktemp -d)
# Copies, so that nothing the program writes beside its data file lands in the source tree.
cp "$XY_SOURCE_DIR/examples/sample.dat" "$XY_SOURCE_DIR/tests/fixtures/documents/shapes.dat" "$work/"
sample=$work/sample.dat shapes=$work/shapes.dat
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$XY_SOURCE_DIR/tests/support"

"$bin" --png "$work/plot.png" --svg "$work/plot.svg" --pdf "$work/plot.pdf" "$sample" || fail "xydraw failed"
rsvg-convert -w 1280 -h 960 -o "$work/svg.png" "$work/plot.svg" || fail "rsvg-convert cannot render the SVG"
qpdf --check "$work/plot.pdf" >"$work/qpdf.txt" 2>&1 || { cat "$work/qpdf.txt"; fail "qpdf finds faults in the PDF"; }
pdftoppm -r 144 -singlefile -png "$work/plot.pdf" "$work/pdf" || fail "pdftoppm cannot render the PDF"
for f in plot svg pdf; do convert "$work/$f.png" -depth 8 "$work/$f.ppm" || fail "cannot read $f.png"; done

cat >"$work/texts.py" <<'PY'
import sys
import xml.etree.ElementTree as et

root = et.parse(sys.argv[1]).getroot()
ns = '{http://www.w3.org/2000/svg}'
texts = [t.text for t in root.iter(ns + 'text')]
want = sys.argv[2:]
missing = [w for w in want if w not in texts]
print('ok   the SVG is an SVG document' if root.tag == ns + 'svg' else 'FAIL not an SVG document')
print(f'ok   {len(texts)} <text> elements' if not missing else f'FAIL no <text> for {missing}: {texts}')
sys.exit(0 if root.tag == ns + 'svg' and not missing else 1)
PY
$py "$work/texts.py" "$work/plot.svg" "Cooling of a cup of tea" "time (min)" "temperature (C)" measured \
  "model 22+70exp(-t/22)" " 100.00" || fail "the SVG's texts are not its <text> elements"

cat >"$work/judge.py" <<'PY'
import math
import sys
import ppm


def read(path):
    """Width, height and whether a pixel is ink: far from the page's colour."""
    w, h, px = ppm.read_ppm(path)
    page = px[0:3]  # the top right corner is blank in the sample
    page = px[3 * (w - 1):3 * w]
    return w, h, lambda x, y: 0 <= x < w and 0 <= y < h and sum(abs(px[3 * (y * w + x) + k] - page[k]) for k in range(3)) > 300, page

ew, eh, exact, paper = read(sys.argv[1])
name, (w, h, lit, page) = sys.argv[3], read(sys.argv[2])
k = w / ew
def near(x, y, r=1):  # ink within r of the doubled middle of exact pixel (x, y)
    cx, cy = int((x + 0.5) * k), int((y + 0.5) * k)
    return any(lit(cx + dx, cy + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1))

checks = [((w, h) == (1280, 960), f"{name} renders at 1280 x 960"),
          (tuple(page) == (255, 255, 255), f"{name}: a white page, not {tuple(page)}")]
# The frame: the exact image's edges at 65, 639 x 15, 445.
checks.append((all(near(x, y) for x in range(65, 640, 7) for y in (15, 445)), f"{name}: top and bottom edges"))
checks.append((all(near(x, y) for y in range(15, 446, 7) for x in (65, 639)), f"{name}: left and right edges"))
# Ticks: the lit columns just inside the top edge, and the rows with ticks in
# from both side edges.
top = [x for x in range(67, 638) if exact(x, 18)]
right = [y for y in range(17, 444) if all(exact(x, y) for x in list(range(634, 640)) + list(range(65, 71)))]
checks.append((len(top) >= 5 and all(near(x, 18) for x in top), f"{name}: x ticks at {top}"))
checks.append((len(right) >= 3 and all(near(636, y) for y in right), f"{name}: y ticks at {right}"))
# The measured points, squares of 7 x 7 pixels around the nearest pixel:
# their corners inside the frame, where the data is clipped.
pts = [(0, 92.1), (5, 80.3), (10, 70.8), (15, 62.4), (20, 55.9), (25, 50.2), (30, 45.6), (40, 38.9), (50, 34.1)]
corners = [(math.floor(x * 574 / 60 + 65.5) + dx, math.floor(445.5 - (y - 20) * 430 / 80) + dy)
           for x, y in pts for dx in (-3, 3) for dy in (-3, 3)]
corners = [(x, y) for x, y in corners if 65 <= x <= 639 and 15 <= y <= 445]
checks.append((all(exact(x, y) for x, y in corners), "the exact image has the squares' corners"))
checks.append((all(near(x, y) for x, y in corners), f"{name}: the squares' corners"))
for ok, what in checks:
    print(("ok   " if ok else "FAIL ") + what)
sys.exit(0 if all(ok for ok, _ in checks) else 1)
PY
$py "$work/judge.py" "$work/plot.ppm" "$work/svg.ppm" SVG || fail "the SVG's drawing is not where the PNG's is"
$py "$work/judge.py" "$work/plot.ppm" "$work/pdf.ppm" PDF || fail "the PDF's drawing is not where the PNG's is"

pdftotext "$work/plot.pdf" "$work/text.txt" || fail "pdftotext cannot read the PDF"
for text in "Cooling of a cup of tea" "time (min)" "temperature (C)" "100.00" "10.00" "60.00" measured \
            "model 22+70exp(-t/22)"; do
  grep -qF -- "$text" "$work/text.txt" || fail "the PDF has no text \"$text\""
done
echo "ok   the PDF's texts are text"

# Every character of a title beyond Latin-1 comes back from the PDF, whose
# font is embedded (pdffonts: the subset of DejaVu Sans Mono, "yes" under emb).
title="L\xc3\xb6sung \xe2\x80\x94 \xce\xbb in nm at 5 \xe2\x82\xac \xce\x94\xcf\x83"
{ printf "$title\r\n"; tail -n +2 "$sample"; } >"$work/unicode.dat"
"$bin" --pdf "$work/unicode.pdf" "$work/unicode.dat" || fail "xydraw failed on a Unicode title"
qpdf --check "$work/unicode.pdf" >"$work/qpdf.txt" 2>&1 || { cat "$work/qpdf.txt"; fail "qpdf finds faults in unicode.pdf"; }
grep -qF -- "$(printf "$title")" <(pdftotext "$work/unicode.pdf" -) || fail "pdftotext does not give back the title"
pdffonts "$work/unicode.pdf" | grep -qE '^[A-Z]{6}\+DejaVuSansMono +CID TrueType +Identity-H +yes +yes +yes' \
  || fail "the font is not embedded: $(pdffonts "$work/unicode.pdf")"
echo "ok   the PDF gives back every character of a Unicode title, its font embedded"

# Every symbol and line type in its pen, against the exact raster.
"$bin" --style print --png "$work/shapes.png" --svg "$work/shapes.svg" --pdf "$work/shapes.pdf" "$shapes" || fail "xydraw failed on shapes"
rsvg-convert -w 640 -h 480 -o "$work/shapes-svg.png" "$work/shapes.svg" || fail "rsvg-convert cannot render shapes.svg"
pdftoppm -r 72 -singlefile -png "$work/shapes.pdf" "$work/shapes-pdf" || fail "pdftoppm cannot render shapes.pdf"
for f in shapes shapes-svg shapes-pdf; do convert "$work/$f.png" -depth 8 "$work/$f.ppm" || fail "cannot read $f.png"; done
$py "$work/texts.py" "$work/shapes.svg" "Symbols & line types <all ten>" 'x "quoted"' "y < 1 & more" \
  || fail "escaped texts are not read back"

cat >"$work/shapes.py" <<'PY'
import sys
import xml.etree.ElementTree as et
import numpy as np
import ppm

# The print pens as the program documents them: black, red, blue, green,
# magenta, cyan, brown, orange.
PENS = [(0, 0, 0), (204, 0, 0), (0, 68, 204), (0, 136, 0), (170, 0, 170), (0, 153, 170), (136, 85, 34), (238, 119, 0)]
TOLERANCE = 2


def coverage(path):
    """Per pen and pixel how much of that pen's ink the pixel holds: 0 for the
    white page, 1 for the pen's colour, and 0 for a colour off the line from
    white to the pen's (another pen's ink, or a blend of two)."""
    w, h, px = ppm.read_ppm(path)
    rgb = np.frombuffer(px, dtype=np.uint8).reshape(h, w, 3).astype(float)
    out = []
    for pen in PENS:
        ink = 255.0 - np.array(pen, dtype=float)
        fade = 255.0 - rgb
        t = (fade @ ink) / (ink @ ink)
        off = np.linalg.norm(fade - t[..., None] * ink, axis=2)
        out.append(np.where(off < 25, t, 0.0))
    return out


def grow(mask, r):
    out = mask.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


exact = coverage(sys.argv[1])
# Texts aside: the 8 x 8 cells of every <text>, and a pixel around them.
keep = np.ones(exact[0].shape, dtype=bool)
for t in et.parse(sys.argv[2]).getroot().iter('{http://www.w3.org/2000/svg}text'):
    x, y = int(float(t.get('x'))), int(float(t.get('y'))) - 7
    keep[max(0, y - 2):y + 10, max(0, x - 2):x + 8 * len(t.text) + 2] = False
failed = False
for name, path in zip(sys.argv[3::2], sys.argv[4::2]):
    got = coverage(path)
    inked = [(e > 0.99) & keep for e in exact]
    for pen, colour in enumerate(PENS):
        a = inked[pen]
        if not a.any():
            continue
        # Smoothed edges are partly inked: a pixel half inked or more counts
        # as drawn; one a quarter inked or more covers a raster pixel. Where
        # another pen's ink is next to it, colours blend and are not judged.
        others = grow(np.logical_or.reduce([m for q, m in enumerate(inked) if q != pen]), 1)
        stray = (got[pen] > 0.5) & keep & ~others & ~grow(a, TOLERANCE)
        lost = a & ~others & ~grow(got[pen] > 0.25, TOLERANCE)
        ok = not stray.any() and not lost.any()
        failed |= not ok
        where = lambda m: list(zip(*np.nonzero(m)))[:5]
        print(f"{'ok  ' if ok else 'FAIL'} {name} pen colour {colour}: {a.sum()} raster pixels, "
              f"{stray.sum()} drawn farther than {TOLERANCE} px {where(stray)}, {lost.sum()} not drawn {where(lost)}")
sys.exit(1 if failed else 0)
PY
$py "$work/shapes.py" "$work/shapes.ppm" "$work/shapes.svg" SVG "$work/shapes-svg.ppm" PDF "$work/shapes-pdf.ppm" \
  || fail "the documents do not draw what the exact raster draws"

# A file that cannot be written: a message, status 1, the earlier file kept.
mkdir "$work/ro" && echo keep >"$work/ro/plot.svg" && chmod 555 "$work/ro"
if [ "$(id -u)" != 0 ]; then
  "$bin" --svg "$work/ro/plot.svg" "$sample" 2>"$work/err" && fail "writing into a read-only directory succeeded"
  grep -qF "cannot write $work/ro/plot.svg" "$work/err" || fail "no message: $(cat "$work/err")"
  [ "$(cat "$work/ro/plot.svg")" = keep ] || fail "the earlier file was changed"
fi
# The same where root writes too: a file-size limit of 1 KiB binds everyone
# (the program takes a write past it as a failure, not as SIGXFSZ's end).
echo keep >"$work/big.svg"
(ulimit -f 1; "$bin" --svg "$work/big.svg" "$sample" 2>"$work/err") && fail "writing past the file size limit succeeded"
grep -qF "cannot write $work/big.svg: File too large" "$work/err" || fail "no message: $(cat "$work/err")"
[ "$(cat "$work/big.svg")" = keep ] || fail "the earlier file was changed under the size limit"
"$bin" --pdf "$work/missing/plot.pdf" "$sample" 2>"$work/err" && fail "writing into a missing directory succeeded"
grep -qF "cannot write $work/missing/plot.pdf" "$work/err" || fail "no message: $(cat "$work/err")"
"$bin" --style paper --svg "$work/x.svg" "$sample" 2>"$work/err" && fail "--style paper was taken"
grep -qxF "xydraw: --style takes screen or print, not paper" "$work/err" || fail "no message: $(cat "$work/err")"

# The manual: every line that begins with a dot is a request groff knows (a
# sentence on a line like ".pdf ..." would be dropped), and --help and the
# manual name the styles and the pens' colours.
warnings=$(groff -man -ww -z "$XY_SOURCE_DIR/man/xydraw.1" 2>&1)
[ -z "$warnings" ] || fail "the manual: $warnings"
for where in "man -l $XY_SOURCE_DIR/man/xydraw.1" "$bin --help"; do
  # Wide lines, so that no word is hyphenated.
  text=$(MANWIDTH=1000 $where 2>/dev/null | tr -s ' \n' '  ')
  for words in --style print screen black red blue green magenta cyan brown orange; do
    grep -qF -- "$words" <<<"$text" || fail "$where does not say \"$words\""
  done
done
echo "ok   the manual and --help"
echo PASS
