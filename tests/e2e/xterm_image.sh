#!/usr/bin/env bash
# The plot preview as a real sixel image: xydraw runs in `xterm -ti vt340`
# under Xvfb; after v the screenshot must show the plot frame where the
# canvas puts it (edges at 65..639 x 15..445), the plot in its proportions in
# the middle of the 80 x 24 cells, and after one more key the blue main menu
# again. Three times: with cells of at least 8 x 20 pixels the exact image is
# shown as it is; with a small font the plot is drawn as large as 80 x 24
# cells hold it; with xterm's default font (6 x 13) as well, and OCR must
# read its texts.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs Xvfb xterm xdotool xwd xwininfo convert python3 fc-list tesseract
fc-list | grep -q "DejaVu Sans Mono" || missing "the font DejaVu Sans Mono"
bin=${XYDRAW:?}
sample=${XY_SOURCE_DIR:?}/examples/sample.dat
work=$(mktemp -d)
# A copy, so that nothing the program writes beside its data file lands in the source tree.
cp "$sample" "$work/sample.dat" && sample=$work/sample.dat
xvfb_pid=''
xterm_pid=''
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/verdict" ] && cat "$work/verdict"; exit 1; }

# A display of our own: Xvfb writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# Judges a screenshot of the window: "menu" wants the blue main menu,
# "plot CELL_W CELL_H" the frame of the plot at its place, the plot drawn as
# large as 80 x 24 cells hold it in its proportions where the exact image
# would not fit, centred.
cat >"$work/judge.py" <<'EOF'
import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.environ['XY_SOURCE_DIR'], 'tests', 'support'))
from ppm import read_ppm

# xterm's 2-pixel inner border keeps the window's default (white) background.
BORDER = 2

def main(path, mode, cell_w=0, cell_h=0):
    full_w, full_h, px = read_ppm(path)
    w, h = full_w - 2 * BORDER, full_h - 2 * BORDER
    def rgb(x, y):  # in text-area coordinates
        i = 3 * ((y + BORDER) * full_w + x + BORDER)
        return px[i], px[i + 1], px[i + 2]
    white = [[min(rgb(x, y)) > 200 for x in range(w)] for y in range(h)]
    blue = sum(1 for y in range(h) for x in range(w) if rgb(x, y)[2] > 120 and max(rgb(x, y)[:2]) < 80)
    if mode == "menu":
        ok = blue > w * h // 2
        print(f"blue pixels {blue} of {w * h}")
        return ok
    if blue > w * h // 100:
        print(f"still {blue} blue pixels: the menu was not cleared")
        return False
    # The longest white run of each row; the frame's top and bottom edges are
    # the two rows with the longest runs.
    runs = []
    for y in range(h):
        best, start, cur = (0, 0), 0, 0
        for x in range(w + 1):
            if x < w and white[y][x]:
                if cur == 0:
                    start = x
                cur += 1
            else:
                if cur > best[0]:
                    best = (cur, start)
                cur = 0
        runs.append((best[0], best[1], y))
    longest = max(r[0] for r in runs)
    edges = [r for r in runs if r[0] >= longest - 2]
    top, bottom = min(edges, key=lambda r: r[2]), max(edges, key=lambda r: r[2])
    scale = (longest - 1) / 574.0
    x_left, y_top, y_bottom = top[1], top[2], bottom[2]
    room_w, room_h = 80 * cell_w, 24 * cell_h
    times = min(room_w // 640, room_h // 480)
    exact = times >= 1
    if exact:
        box_w, box_h = 640 * times, 480 * times
    elif room_w * 480 > room_h * 640:
        box_w, box_h = room_h * 640 // 480, room_h
    else:
        box_w, box_h = room_w, room_w * 480 // 640
    x0, y0 = (room_w - box_w) // 2, (room_h - box_h) // 2
    expected, sy = box_w / 640, box_h / 480
    print(f"frame runs {longest} px from x {x_left}, rows {y_top} and {y_bottom}, scale {scale:.3f}")
    # The plot is in the middle of the 80 x 24 cells. Drawn for small cells,
    # the texts above and below the frame take a little of its height.
    height = y_bottom - y_top
    checks = [
        (abs(scale - expected) <= 0.01, f"the image is scaled by {expected:.3f} across"),
        (430 * sy * (1 if exact else 0.85) - 2 <= height <= 430 * sy + 2, "the frame is 430 rows high, scaled"),
        (abs(x_left - x0 - 65 * scale) <= 2, f"the left edge is at x = {x0} + 65, scaled"),
        (y0 + 15 * sy - 2 <= y_top <= y0 + (15 * sy + 2 if exact else box_h * 0.1), f"the top edge is at y = {y0} + 15, scaled"),
        (y_bottom < y0 + box_h, "the frame stays in the plot's box"),
        (all(white[y][x_left] for y in range(y_top, y_bottom + 1)), "the left edge is a full column"),
    ]
    for ok, what in checks:
        print(("ok   " if ok else "FAIL ") + what)
    return all(ok for ok, _ in checks)

sys.exit(0 if main(sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])) else 1)
EOF

# Waits up to 10 s for a screenshot that satisfies the judge.
expect_screen() {
  for _ in $(seq 20); do
    xwd -silent -nobdrs -id "$wid" | convert xwd:- -depth 8 ppm:"$work/shot.ppm" 2>/dev/null &&
      python3 "$work/judge.py" "$work/shot.ppm" "$@" >"$work/verdict" 2>&1 && return 0
    sleep 0.5
  done
  fail "the screen never showed the $1"
}

# Reads the plot's texts back from the screenshot by OCR: every tick number,
# the axis labels and the title must be there as written. Three parts are
# read on their own, cut at the frame the judge found: the y axis numbers
# left of the frame from its top edge down, the x numbers, x label and title
# below it, and the y label above it.
read_texts() {
  local frame x_left y_top y_bottom
  frame=$(grep -o 'from x [0-9]*, rows [0-9]* and [0-9]*' "$work/verdict") || fail "no frame in the verdict"
  read -r x_left y_top y_bottom <<<"$(echo "$frame" | tr -c '0-9\n' ' ')"
  ocr() {  # geometry, page segmentation mode
    convert "$work/shot.ppm" -shave 2x2 -crop "$1" +repage -bordercolor black -border 10 -negate -resize 250% "$work/ocr.png"
    tesseract "$work/ocr.png" - --psm "$2" 2>/dev/null | tr '\n' ' '
  }
  { ocr "${x_left}x$((24 * cell_h - y_top + cell_h / 2))+0+$((y_top - cell_h / 2))" 6
    ocr "$((80 * cell_w))x$((24 * cell_h - y_bottom - 2))+0+$((y_bottom + 2))" 6
    ocr "$((80 * cell_w))x$((y_top - 3))+0+0" 7; } >"$work/ocr.txt"
  local missing=
  for text in 100.00 80.00 60.00 40.00 10.00 20.00 30.00 50.00 "temperature (C)" "time (min)" \
              "Cooling of a cup of tea"; do
    grep -qF -- "$text" "$work/ocr.txt" || missing="$missing [$text]"
  done
  [ -z "$missing" ] || fail "OCR of the preview misses$missing; it read: $(cat "$work/ocr.txt")"
  echo "ok   OCR reads every tick number, both axis labels and the title"
}

# One session of xydraw in an xterm with a font of the given size, or with
# xterm's default font (6 x 13 cells) for "default"; "ocr" after the size
# reads the plot's texts back.
session() {
  local font=(-fa 'DejaVu Sans Mono' -fs "$1")
  [ "$1" = default ] && font=()
  LC_ALL=C.UTF-8 xterm -ti vt340 "${font[@]}" -geometry 80x25+0+0 \
    -xrm 'XTerm*cursorBlink: false' -e "$bin" "$sample" &
  xterm_pid=$!
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --pid "$xterm_pid" 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no xterm window"
  width=$(xwininfo -id "$wid" | awk '/Width:/ {print $NF}')
  height=$(xwininfo -id "$wid" | awk '/Height:/ {print $NF}')
  cell_w=$(((width - 4) / 80)) cell_h=$(((height - 4) / 25))
  echo "font size $1: cells of $cell_w x $cell_h pixels"
  expect_screen menu
  xdotool windowfocus "$wid"
  sleep 0.2
  xdotool key v
  expect_screen plot "$cell_w" "$cell_h"
  cat "$work/verdict"
  [ "${2:-}" = ocr ] && read_texts
  xdotool key x
  expect_screen menu
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null
  xterm_pid=
}

# 14 pt gives cells of about 12 x 24 pixels: 640 x 480 fits as it is.
session 14
{ [ "$cell_w" -ge 8 ] && [ "$cell_h" -ge 20 ]; } || fail "cells of $cell_w x $cell_h pixels are too small"
# 9 pt gives cells of about 8 x 15: the plot is drawn for them.
session 9
[ "$cell_h" -lt 20 ] || fail "cells of $cell_w x $cell_h pixels do not need fitting"
# xterm's own font, cells of 6 x 13: the texts at the terminal's size.
session default ocr
echo "PASS"
