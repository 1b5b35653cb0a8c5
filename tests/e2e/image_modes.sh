#!/usr/bin/env bash
# --graphics MODE chosen at run time, on a terminal played here on a pty that
# answers no query (so the cell size is unknown and the image is the exact
# raster): v shows the plot as a kitty image (its PNG the very file --png
# writes), an iTerm2 image (the same PNG), a sixel image of 640 x 480, or
# braille characters for text, which asks the terminal nothing. The next key
# erases the image: kitty's delete-all command, then for every protocol the
# text screen repainted from a cleared one. A kitty image is deleted too
# when the window becomes too small for it.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs python3
bin=${XYDRAW:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${XY_SOURCE_DIR:?}/examples/sample.dat" "$work/sample.dat"
"$bin" --png "$work/exact.png" "$work/sample.dat" || { echo "FAIL: no --png"; exit 1; }

python3 - "$bin" "$work" <<'PY' || exit 1
import base64, os, re, sys
sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.environ["XY_SOURCE_DIR"], "tests", "support"))
from ptyterm import Terminal, check

binary, work = sys.argv[1], sys.argv[2]
exact = open(os.path.join(work, "exact.png"), "rb").read()
CLEAR = b"\x1b[2J"


def image(mode, shown):
    """The PNG the image sequence carries, or the sixel raster's size."""
    if mode == "kitty":
        chunks = re.findall(rb"\x1b_G([^;]*);([A-Za-z0-9+/=]*)\x1b\\", shown)
        check(chunks and chunks[0][0].startswith(b"a=T,f=100,") and chunks[-1][0].endswith(b"m=0"),
              f"kitty: no whole image in {shown[:80]!r}")
        return base64.b64decode(b"".join(data for _, data in chunks))
    if mode == "iterm":
        m = re.search(rb"\x1b\]1337;File=inline=1;size=(\d+);width=640px;height=480px;[^:]*:([A-Za-z0-9+/=]*)\a", shown)
        check(m, f"iterm: no image in {shown[:80]!r}")
        data = base64.b64decode(m.group(2))
        check(len(data) == int(m.group(1)), "iterm: the size given is not the PNG's")
        return data
    m = re.search(rb'\x1bPq"1;1;(\d+);(\d+)', shown)
    check(m, f"sixel: no image in {shown[:80]!r}")
    return (int(m.group(1)), int(m.group(2)))


for mode in ("kitty", "iterm", "sixel", "text"):
    t = Terminal([binary, "--graphics", mode, "sample.dat"], env={"TERM": "xterm-256color", "LANG": "C.UTF-8"}, cwd=work)
    t.wait_for(b"(E)XIT <=")
    check((b"\x1b[c" in t.seen) == (mode != "text"), f"{mode}: the device attributes asked or not as they should be")
    start = len(t.seen)
    t.type(b"v")
    if mode == "text":
        t.wait_for("measured".encode(), start)
        shown = t.seen[start:]
        check("⡇".encode() in shown or "⢸".encode() in shown, "text: no braille plot")
        check(b"\x1b_G" not in shown and b"\x1b]1337" not in shown and b"\x1bP" not in shown, "text: an image sequence")
    else:
        end = t.wait_for(b"\a" if mode == "iterm" else b"\x1b\\" if mode == "sixel" else b"m=0;", start)
        t.wait_for(b"\x1b\\" if mode != "iterm" else b"\a", end)
        shown = t.seen[start:]
        got = image(mode, shown)
        check(got == (exact if mode != "sixel" else (640, 480)), f"{mode}: the image is not the exact raster")
    if mode == "kitty":
        # A window too small for the plot: the image goes before the advice
        # shows, and comes back when the window is large enough again.
        mark = len(t.seen)
        t.resize(20, 70)
        at = t.wait_for(b"needs a terminal of 80 x 25", mark)
        check(b"\x1b_Ga=d,d=A" in t.seen[mark:at], "kitty: the image stays over the too-small window's advice")
        mark = len(t.seen)
        t.resize(25, 80)
        t.wait_for(b"m=0;", mark)
    mark = len(t.seen)
    t.type(b"x")
    at = t.wait_for(b"MAIN MENU", mark)
    after = t.seen[mark:at]
    if mode == "kitty":
        gone = after.find(b"\x1b_Ga=d,d=A")
        check(0 <= gone < after.find(CLEAR), "kitty: the image is not deleted before the repaint")
    elif mode != "text":
        check(CLEAR in after, f"{mode}: the text screen is not repainted from a cleared one")
    t.type(b"en")
    status = t.wait_exit()
    check(status == 0, f"{mode}: exit status {status}")
    print(f"ok   {mode}")
PY
echo ok
