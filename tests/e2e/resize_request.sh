#!/usr/bin/env bash
# The size asked for at start, on a terminal played here on a pty: at 80 x 24
# the program asks for 80 x 25 (CSI 8;25;80 t); a terminal that answers by
# resizing gets the program at once, without the message about the size; one
# that does not answer gets the message until the window is resized; at 80 x
# 25 nothing is asked.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs python3
bin=${XYDRAW:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$work" <<'PY' || exit 1
import os, sys
sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.environ["XY_SOURCE_DIR"], "tests", "support"))
from ptyterm import Terminal, check

binary, work = sys.argv[1], sys.argv[2]
REQUEST = b"\x1b[8;25;80t"
ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}


def obliging(t, chunk):
    """A terminal that allows the request: it resizes as soon as it is asked."""
    if REQUEST in chunk:
        t.resize(25, 80)


def run(rows, answer, then):
    t = Terminal([binary, "--graphics", "text"], rows=rows, env=ENV, cwd=work, answer=answer)
    then(t)
    t.wait_for(b"file name")
    t.type(b"\x03")
    t.wait_for(b"(E)XIT <=")
    t.type(b"en")
    check(t.wait_exit() == 0, "exit status")
    return t.seen


seen = run(24, obliging, lambda t: t.wait_for(REQUEST))
check(b"This one has" not in seen, "answered: the size message was shown all the same")
print("ok   answered")


def unanswered(t):
    at = t.wait_for(REQUEST)
    t.wait_for(b"This one has 80 x 24.", at)
    t.resize(25, 80)


run(24, None, unanswered)
print("ok   not answered")
seen = run(25, None, lambda t: None)
check(REQUEST not in seen and b"This one has" not in seen, "80 x 25: a size was asked for")
print("ok   80 x 25")
PY
echo ok
