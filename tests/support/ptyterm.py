"""A terminal played by an end-to-end script: the program on a pty, its output
kept as bytes, keys typed as a terminal sends them, the window resized."""

import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time


def check(ok, what):
    """Ends the script with a failure unless ok."""
    if not ok:
        sys.exit(f"FAIL: {what}")


class Terminal:
    def __init__(self, argv, rows=25, cols=80, env=None, cwd=None, answer=None):
        """Starts argv on a new pty of rows x cols. answer(terminal, new_bytes),
        when given, is called on every piece of output, to answer queries."""
        self.answer = answer
        self.seen = b""
        self.status = None
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            if cwd:
                os.chdir(cwd)
            os.environ.update(env or {})
            os.execv(argv[0], argv)
        self.resize(rows, cols)

    def resize(self, rows, cols):
        """Sets the window size; the kernel sends the program SIGWINCH."""
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def type(self, keys):
        os.write(self.fd, keys)

    def send(self, data):
        """Writes all of data as a terminal sends a large paste: as fast as the
        program reads it, its output read meanwhile."""
        while data:
            readable, writable, _ = select.select([self.fd], [self.fd], [], 1)
            if readable and not self.pump(0):
                return False
            if writable:
                data = data[os.write(self.fd, data[:65536]):]
        return True

    def pump(self, seconds):
        """Reads the program's output for the given time (less if it ends);
        pump(0) takes what is there now."""
        end = time.time() + seconds
        while True:
            ready, _, _ = select.select([self.fd], [], [], min(0.02, max(0, end - time.time())))
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    return False
                if not chunk:
                    return False
                self.seen += chunk
                if self.answer:
                    self.answer(self, chunk)
            if time.time() >= end:
                return True

    def wait_for(self, data, after=0, limit=20):
        """Waits until data appears in the output after offset after; returns
        the offset where it starts. Ends the script when it does not come."""
        end = time.time() + limit
        while True:
            at = self.seen.find(data, after)
            if at >= 0:
                return at
            if time.time() > end or not self.pump(0.05):
                at = self.seen.find(data, after)
                if at >= 0:
                    return at
                sys.exit(f"FAIL: timed out waiting for {data!r}; the output ended with {self.seen[-300:]!r}")

    def wait_exit(self, limit=20):
        """Reads on until the program ends; returns its exit status (or
        128 + the signal that ended it)."""
        end = time.time() + limit
        while time.time() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.pump(0.1)
                return os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)
            self.pump(0.05)
        sys.exit("FAIL: the program did not end")
