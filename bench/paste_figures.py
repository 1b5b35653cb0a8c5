#!/usr/bin/env python3
"""Figures of xydraw's key input on a pseudo-terminal of 80 x 25: how long a
bracketed paste of 1 KB, 100 KB and 1 MB takes to be dropped at the main menu
(from its first byte until the information screen that the key f after it
opens) and to be taken into the file name of w (until the main menu after
Enter), with the bells it rang; and how long after an escape prefix without
its end (Alt+Shift+O, Alt+[, Alt+Shift+P) the bell rings, on a terminal that
answers the device-attributes query at once and on one that does not."""
import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from ptyterm import Terminal  # noqa: E402

ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}
PARAGRAPH = b"write the notes, then h for a plot; o echo pasted > leak.txt\nand the rest, e to end.\n"
SIZES = (1000, 100_000, 1_000_000)


def quick(t, chunk):
    if b"\x1b[c" in chunk:
        t.type(b"\x1b[?64;1;2;6;22c")


def paste(text):
    return b"\x1b[200~" + text + b"\x1b[201~"


def timed(t, data, then, shows):
    mark, start = len(t.seen), time.time()
    t.send(data)
    t.type(then)
    t.wait_for(shows, mark, limit=300)
    return time.time() - start, t.seen[mark:].count(b"\a")


def pastes(t, work):
    for size in SIZES:
        text = (PARAGRAPH * (size // len(PARAGRAPH) + 1))[:size]
        took, bells = timed(t, paste(text), b"f", b"makes plots")
        print(f"paste of {size:>9} bytes at the main menu:    {1000 * took:8.1f} ms, {bells} bell(s)")
        mark = len(t.seen)
        t.type(b" ")
        t.wait_for(b"MAIN MENU", mark)
    for size in SIZES:
        mark = len(t.seen)
        t.type(b"w")
        t.wait_for(b"file name :", mark)
        took, bells = timed(t, paste(b"n" * size), b"\r", b"MAIN MENU")
        print(f"paste of {size:>9} bytes into the w prompt: {1000 * took:8.1f} ms, {bells} bell(s)")
        os.unlink(os.path.join(work, "n" * 255))


def prefixes(t, terminal):
    for name, prefix in (("Alt+Shift+O", b"\x1bO"), ("Alt+[", b"\x1b["), ("Alt+Shift+P", b"\x1bP")):
        mark, start = len(t.seen), time.time()
        t.type(prefix)
        t.wait_for(b"\a", mark)
        print(f"{name:<12} on a {terminal} terminal: the bell after {1000 * (time.time() - start):6.1f} ms")
        t.pump(0.1)


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/xydraw")
    with tempfile.TemporaryDirectory() as work:
        for answer, terminal in ((quick, "quick"), (None, "silent")):
            t = Terminal([binary], env=ENV, cwd=work, answer=answer)
            t.wait_for(b"file name :")
            t.type(b"\x03")
            t.wait_for(b"MAIN MENU")
            t.pump(0.3)
            prefixes(t, terminal)
            if answer:
                pastes(t, work)
            t.type(b"en")
            t.wait_exit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
