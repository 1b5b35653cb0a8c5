#!/usr/bin/env bash
# A terminal over a slow link, played by this script on a pty: it answers the
# start-up queries late (0.4 s, 0.9 s, 2.5 s, after the program has stopped
# waiting) or never, or the user types before the replies come. In every case only the keys typed here reach the program:
# Ctrl-C at the name prompt, arrows in both their forms (CSI and SS3) and
# Space to choose w, a name, e and n. One file is written, no error or
# invalid choice is shown, and the program ends with status 0. The replies
# name sixel: the preview (v) is a sixel image whenever they came, however
# late, and braille when they never do.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs python3
bin=${XYDRAW:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "typed-first": Ctrl-C is typed while the program still waits for the
# replies (0.6 s); it must reach the name prompt all the same.
for delay in 0.4 0.9 2.5 never typed-first; do
  dir="$work/$delay"
  mkdir "$dir"
  python3 - "$bin" "$delay" "$dir" <<'EOF' || exit 1
import fcntl, os, pty, select, struct, sys, termios, time

binary, delay, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
# What xterm answers: cell size, text area size, device attributes (with sixel).
REPLIES = b"\x1b[6;20;10t\x1b[4;500;800t\x1b[?64;1;2;4;6;9;15;18;21;22c"

pid, fd = pty.fork()
if pid == 0:
    os.chdir(workdir)
    os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
    os.execv(binary, [binary])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

seen = b""
reply_at = None


def pump(seconds):
    """Reads the program's output for the given time, answering the queries when due."""
    global seen, reply_at
    end = time.time() + seconds
    while time.time() < end:
        if reply_at is None and b"\x1b[c" in seen and delay != "never":
            if delay == "typed-first":
                os.write(fd, b"\x03")
            reply_at = time.time() + (0.6 if delay == "typed-first" else float(delay))
        if reply_at is not None and time.time() >= reply_at:
            os.write(fd, REPLIES)
            reply_at = float("inf")
        ready, _, _ = select.select([fd], [], [], 0.02)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            seen += chunk


def wait_for(text, limit=10):
    start = len(seen)
    end = time.time() + limit
    while time.time() < end:
        if text in seen[start:] or text in seen:
            return
        pump(0.05)
    sys.exit(f"delay {delay}: timed out waiting for {text!r}")


def type_keys(keys, then):
    mark = len(seen)
    os.write(fd, keys)
    end = time.time() + 10
    while then not in seen[mark:]:
        if time.time() > end:
            sys.exit(f"delay {delay}: no {then!r} after {keys!r}")
        pump(0.05)


if delay == "typed-first":
    wait_for(b"MAIN MENU")
else:
    wait_for(b"file name")
    pump(3.0 if delay != "never" else 0.5)  # every reply has arrived by now
    type_keys(b"\x03", b"MAIN MENU")
# Down, down, up, down in both forms, then Space: item 3, the data file prompt.
type_keys(b"\x1b[B\x1bOB\x1bOA\x1b[B ", b"file name")
type_keys(b"keep\r", b"(E)XIT")
mark = len(seen)
os.write(fd, b"v")
pump(1.5)
image = b"\x1bP" in seen[mark:]
if image != (delay != "never"):
    sys.exit(f"delay {delay}: the preview is {'a' if image else 'no'} sixel image")
type_keys(b"x", b"(E)XIT")
type_keys(b"e", b"write out file?")
os.write(fd, b"n")
pump(1.0)
_, status = os.waitpid(pid, 0)
for bad in (b"error in file open", b"INVALID CHOICE", b"[?64"):
    if bad in seen.replace(REPLIES, b""):
        sys.exit(f"delay {delay}: the screen showed {bad!r}")
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit(f"delay {delay}: exit status {status}")
names = sorted(os.listdir(workdir))
if names != ["keep"]:
    sys.exit(f"delay {delay}: files {names}")
EOF
done
echo ok
