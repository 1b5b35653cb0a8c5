#!/usr/bin/env python3
"""Counts the bytes the terminal receives for one highlight move in the main
menu, against the bytes of the full menu screen, by running xydraw in a
pseudo-terminal of 80 x 25."""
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


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/xydraw"
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.execv(binary, [binary, "--graphics", "text"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    drain(fd, quiet=1.5)            # banner and file-name prompt
    os.write(fd, b"\x03")           # Ctrl-C: the main menu
    full = drain(fd)
    os.write(fd, b"\x1b[B")         # one down arrow
    move = drain(fd)
    os.write(fd, b"en")
    drain(fd)
    os.waitpid(pid, 0)
    print(f"main menu screen: {len(full)} bytes")
    print(f"one highlight move: {len(move)} bytes")
    return 0 if len(move) <= 200 else 1


if __name__ == "__main__":
    sys.exit(main())
