#!/usr/bin/env bash
# A terminal type that cannot show the screens: unknown to terminfo, dumb (no
# cursor movement, as an editor's shell buffer sets it) or not set. The
# program says so on standard error and ends with status 2 before it writes
# anything to the terminal; a known type still starts.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs python3
sample=$(sample_copy)

python3 - "$bin" "$sample" <<'PY' || exit 1
import os, sys
sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.environ["XY_SOURCE_DIR"], "tests", "support"))
from ptyterm import Terminal, check

binary, sample = sys.argv[1], sys.argv[2]
for term in ("dumb", "no-such-terminal", None):
    env = ["TERM=" + term] if term is not None else ["-u", "TERM"]
    t = Terminal(["/usr/bin/env", *env, "LANG=C.UTF-8", binary, sample])
    status = t.wait_exit(limit=10)
    check(status == 2, f"TERM={term}: exit status {status}")
    said = t.seen.replace(b"\r\n", b"\n")
    shown = f"xydraw: TERM={term or ''} names no terminal type known here that can move the cursor\n".encode()
    check(said == shown, f"TERM={term}: {said!r}")

t = Terminal([binary, sample], env={"TERM": "xterm-256color", "LANG": "C.UTF-8"})
t.wait_for(b"(E)XIT <=")
t.type(b"e")
t.wait_for(b"write out file?")
t.type(b"n")
check(t.wait_exit() == 0, "xterm-256color: exit status")
PY
