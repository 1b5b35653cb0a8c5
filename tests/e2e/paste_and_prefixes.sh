#!/usr/bin/env bash
# Pastes and escape prefixes on a pty played by this script, as terminals
# send them. Pastes of 1 KB, 100 KB and 1 MB at the main menu are dropped
# with one bell; into the file name of w the first 255 bytes are taken and
# the rest dropped with one bell. Alt+Shift+O, Alt+[ and Alt+Shift+P (ESC and
# the letter in one write), each followed by a command key after the Escape's
# wait, ring the bell, and then the command acts: the key is no part of a
# sequence. A paste whose end never comes ends after a second of silence, so
# that e and n then end the program. Once with a terminal that answers the
# device-attributes query at once (a wait of 50 ms), once with one that does
# not (200 ms).
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs python3
sample_copy >/dev/null

python3 - "$bin" "$work" <<'PY' || exit 1
import os, sys, time
sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.environ["XY_SOURCE_DIR"], "tests", "support"))
from ptyterm import Terminal, check

binary, work = sys.argv[1], sys.argv[2]
ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}
# Far above what a linear read takes (the figures are bench/paste_figures.py's),
# far below what a read per byte with a screen each took (79 s for 1 MB).
SLOW = 10.0
PARAGRAPH = b"write the notes, then h for a plot; o echo pasted > leak.txt\nand the rest, e to end.\n"


def quick(t, chunk):
    if b"\x1b[c" in chunk:
        t.type(b"\x1b[?64;1;2;6;22c")


def paste(text):
    return b"\x1b[200~" + text + b"\x1b[201~"


def sized(unit, size):
    return (unit * (size // len(unit) + 1))[:size]


def timed(t, what, data, then, shows):
    """Sends data, then the key then; returns the output after data once shows is in it."""
    mark, start = len(t.seen), time.time()
    check(t.send(data), f"{what}: the program ended")
    t.type(then)
    t.wait_for(shows, mark, limit=60)
    took = time.time() - start
    check(took < SLOW, f"{what}: {took:.1f} s")
    return t.seen[mark:]


def main_menu_pastes(t):
    for size in (1000, 100_000, 1_000_000):
        after = timed(t, f"{size} bytes at the main menu", paste(sized(PARAGRAPH, size)), b"f", b"makes plots")
        bells = after.count(b"\a")
        check(bells == 1, f"{size} bytes at the main menu: {bells} bells")
        for shown in (b"INVALID CHOICE", b"file name", b"DOS command", b"data set to"):
            check(shown not in after, f"{size} bytes at the main menu showed {shown!r}")
        mark = len(t.seen)
        t.type(b" ")
        t.wait_for(b"MAIN MENU", mark)
    check(not os.path.exists(os.path.join(work, "leak.txt")), "a pasted command ran")


def prompt_pastes(t):
    name = os.path.join(work, "n" * 255)
    for size in (1000, 100_000, 1_000_000):
        mark = len(t.seen)
        t.type(b"w")
        t.wait_for(b"file name :", mark)
        after = timed(t, f"{size} bytes at the file name", paste(b"n" * size), b"\r", b"MAIN MENU")
        bells = after.count(b"\a")
        check(bells == 1, f"{size} bytes at the file name: {bells} bells")
        check(os.path.exists(name), f"{size} bytes at the file name: no file of 255 n: {os.listdir(work)}")
        os.unlink(name)


def escape_wait(t):
    """The Escape's wait as the program took it: the time from a prefix to its bell."""
    mark, start = len(t.seen), time.time()
    t.type(b"\x1bO")
    t.wait_for(b"\a", mark)
    return time.time() - start


def prefixes(t, gap):
    """Each prefix, the key gap seconds later (and after the Escape's wait,
    should a loaded machine have measured a slow round trip): the bell, then
    the key's command."""
    gap = max(gap, escape_wait(t) + 0.05)
    for prefix, key, shows, leave in ((b"\x1bO", b"w", b"file name :", b"\x1b"),
                                      (b"\x1b[", b"w", b"file name :", b"\x1b"),
                                      (b"\x1bP", b"k", b"data set to kill", b"9n")):
        mark = len(t.seen)
        t.type(prefix)
        t.pump(gap)
        t.type(key)
        t.wait_for(shows, mark)
        after = t.seen[mark:]
        check(0 <= after.find(b"\a") < after.find(shows), f"{prefix!r}: no bell before {shows!r}")
        mark = len(t.seen)
        t.type(leave)
        t.wait_for(b"MAIN MENU", mark)


def endless_paste(t):
    """A paste that never ends, a second of nothing, then e and n."""
    start = time.time()
    t.type(b"\x1b[200~x")
    t.pump(1.2)
    t.type(b"e")
    t.wait_for(b"write out file?", 0, limit=5)
    t.type(b"n")
    check(t.wait_exit(limit=5) == 0, "exit status")
    took = time.time() - start
    check(took < 2 + SLOW / 10, f"the endless paste held the program {took:.1f} s")


for answer, gap in ((quick, 0.15), (None, 0.3)):
    t = Terminal([binary, "sample.dat"], env=ENV, cwd=work, answer=answer)
    t.wait_for(b"MAIN MENU")
    t.pump(0.3)
    prefixes(t, gap)
    if answer:
        main_menu_pastes(t)
        prompt_pastes(t)
        endless_paste(t)
    else:
        t.type(b"en")
        check(t.wait_exit() == 0, "exit status")
check(open(os.path.join(work, "sample.dat"), "rb").read() ==
      open(os.path.join(os.environ["XY_SOURCE_DIR"], "examples", "sample.dat"), "rb").read(), "the data file changed")
PY
echo ok
