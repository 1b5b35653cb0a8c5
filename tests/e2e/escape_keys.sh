#!/usr/bin/env bash
# Keys as terminals send them, on a pty played by this script, at the main
# menu with unsaved work (data set 0 killed): Alt+w and Alt+c (ESC and the
# letter in one write) are dropped with a bell; an arrow whose "[B" comes
# 150 ms after its ESC and an arrow in three pieces within the wait move the
# highlight; none of them opens the exit question or anything else. A terminal that answers
# the device-attributes query at once gets a short Escape wait: there the
# same split arrow is the Escape key, and its late tail is dropped rather
# than answering the question. The information screen (f) shows that the
# main menu is still up; Escape alone, then n, ends the program with
# status 0, the data file untouched.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/needs.sh"
needs python3
bin=${XYDRAW:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${XY_SOURCE_DIR:?}/examples/sample.dat" "$work/sample.dat"

for terminal in silent quick; do
  python3 - "$bin" "$terminal" "$work" <<'EOF' || exit 1
import fcntl, os, pty, select, struct, sys, termios, time

binary, terminal, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
original = open(os.path.join(workdir, "sample.dat"), "rb").read()

pid, fd = pty.fork()
if pid == 0:
    os.chdir(workdir)
    os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
    os.execv(binary, [binary, "sample.dat"])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

seen = b""


def fail(message):
    sys.exit(f"{terminal} terminal: {message}")


def pump(seconds):
    """Reads the program's output for the given time; the quick terminal answers device attributes at once."""
    global seen
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return
        if not chunk:
            return
        if terminal == "quick" and b"\x1b[c" in chunk:
            os.write(fd, b"\x1b[?64;1;2;6;22c")
        seen += chunk


def wait_for(text, since):
    end = time.time() + 10
    while text not in seen[since:]:
        if time.time() > end:
            fail(f"timed out waiting for {text!r}")
        pump(0.02)


status = None


def running():
    global status
    if status is None:
        done, code = os.waitpid(pid, os.WNOHANG)
        status = code if done else None
    return status is None


def send(*pieces):
    """Writes each piece after the pause before it; returns where the output stood."""
    mark = len(seen)
    for pause, data in pieces:
        pump(pause)
        os.write(fd, data)
    pump(0.8)  # every wait has run out
    if not running():
        fail(f"ended after {pieces!r}")
    return mark


def at_main_menu():
    """The main menu is up: f shows the information screen, any key returns."""
    mark = len(seen)
    os.write(fd, b"f")
    wait_for(b"makes plots", mark)
    mark = len(seen)
    os.write(fd, b" ")
    wait_for(b"MAIN MENU", mark)


wait_for(b"MAIN MENU", 0)
mark = send((0, b"k"), (0.2, b"0"), (0.2, b"y"))
wait_for(b"MAIN MENU", mark)

if terminal == "silent":  # no answer: the Escape waits 200 ms
    for keys in [((0, b"\x1bw"),), ((0, b"\x1bc"),)]:
        mark = send(*keys)
        after = seen[mark:]
        if b"\a" not in after:
            fail(f"no bell for {keys!r}")
        for shown in (b"write out file?", b"file name", b"CURVE FIT MENU", b"INVALID CHOICE"):
            if shown in after:
                fail(f"{keys!r} showed {shown!r}")
    for keys in [((0, b"\x1b"), (0.15, b"[B")), ((0, b"\x1b"), (0.06, b"["), (0.06, b"A"))]:
        mark = send(*keys)
        for shown in (b"write out file?", b"INVALID CHOICE"):
            if shown in seen[mark:]:
                fail(f"{keys!r} showed {shown!r}")
    at_main_menu()
    late = 0.35  # after the Escape was given, within 500 ms of it
else:  # an answer at once: the Escape waits 50 ms
    late = 0.15

# An arrow split after the Escape's wait: Escape, and the tail "[B" dropped.
mark = send((0, b"\x1b"), (late, b"[B"))
wait_for(b"write out file?", mark)
if b"INVALID CHOICE" in seen[mark:]:
    fail("the late tail was read as keys")
mark = len(seen)
os.write(fd, b"r")
wait_for(b"MAIN MENU", mark)
at_main_menu()

mark = len(seen)
os.write(fd, b"\x1b")
wait_for(b"write out file?", mark)
pump(0.3)
os.write(fd, b"n")
end = time.time() + 10
while running():
    if time.time() > end:
        fail("n did not end the program")
    pump(0.05)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    fail(f"exit status {status}")
if open(os.path.join(workdir, "sample.dat"), "rb").read() != original:
    fail("the data file changed")
EOF
done
echo ok
