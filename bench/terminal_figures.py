#!/usr/bin/env python3
"""Figures of xydraw in a pseudo-terminal of 80 x 25: how soon the first
screen shows (the terminal's module loaded, no image detection), how long the
welcome banner stays, and the bytes the terminal receives for one highlight move in
the main menu against those of the whole menu screen."""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time


def drain(fd, quiet=0.3, limit=5.0):
    data = b""
    end = time.time() + limit
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def banner_seconds(fd):
    """Seconds from the banner's first appearance to the file-name prompt,
    what the program wrote until then, and the time the banner appeared."""
    data, shown, start = b"", None, time.time()
    while time.time() - start < 5:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if not ready:
            continue
        data += os.read(fd, 65536)
        if shown is None and b"WELCOME" in data:
            shown = time.time()
        if shown is not None and b"file name" in data:
            return time.time() - shown, data, shown
    return float("nan"), data, shown


def down_arrow(output):
    """The down arrow as a terminal sends it: in its keypad-transmit (SS3) form
    once the program has switched the cursor keys to application mode, else
    in its normal (CSI) form."""
    app_mode = output.rfind(b"\x1b[?1h") > output.rfind(b"\x1b[?1l")
    return b"\x1bOB" if app_mode else b"\x1b[B"


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/xydraw"
    started = time.time()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.execv(binary, [binary, "--graphics", "text"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    banner, output, shown = banner_seconds(fd)
    output += drain(fd)
    os.write(fd, b"\x03")           # Ctrl-C: the main menu
    full = drain(fd)
    os.write(fd, down_arrow(output + full))
    move = drain(fd)
    os.write(fd, b"en")
    drain(fd)
    os.waitpid(pid, 0)
    if shown is not None:
        print(f"first screen: {1000 * (shown - started):.1f} ms after the start")
    print(f"welcome banner: {banner:.3f} s")
    print(f"main menu screen: {len(full)} bytes")
    print(f"one highlight move: {len(move)} bytes (arrow sent as {down_arrow(output + full)!r})")
    return 0 if len(move) <= 200 else 1


if __name__ == "__main__":
    sys.exit(main())
