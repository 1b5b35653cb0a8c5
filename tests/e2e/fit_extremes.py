#!/usr/bin/python3
"""--fit on data at the edges of double: x or y at 1e-41, 1e-300 and 1e300.
Every kind either gives back its points (coefficients, errors and intervals
all numbers) or is refused with status 1 and a reason; none reports null.
Exits 1 on a failure."""
import json
import math
import os
import subprocess
import tempfile

import fit_common
from fit_common import check

BIN = os.environ["XYDRAW"]
WORK = tempfile.mkdtemp(prefix="xydraw-fitextremes-")
U = [i + 0.25 * (i % 3) for i in range(1, 13)]

# kind, the shape g(u) of its points, the curve of its coefficients c at x
KINDS = [
    ("poly:1", lambda u: 2 + 3 * u, lambda c, x: c[0] + c[1] * x),
    ("poly:2", lambda u: 2 + 3 * u, lambda c, x: c[0] + (c[1] + c[2] * x) * x),
    ("poly:9", lambda u: 2 + 3 * u, lambda c, x: horner(c, x)),
    ("log", lambda u: 2 + 3 * math.log(u), lambda c, x: c[0] * math.log(x) + c[1]),
    ("exp", lambda u: 2 * math.exp(0.3 * u), lambda c, x: c[1] * math.exp(c[0] * x)),
    ("power", lambda u: 2 * u ** 1.5, lambda c, x: power(c, x)),
    ("exp:y", lambda u: 2 * math.exp(0.3 * u), lambda c, x: c[1] * math.exp(c[0] * x)),
    ("power:y", lambda u: 2 * u ** 1.5, lambda c, x: power(c, x)),
    ("formula:a*x+b", lambda u: 2 + 3 * u, lambda c, x: c[0] * x + c[1]),
]


def power(c, x):
    """b·x^a by logarithms: x^a alone may leave the double range where b·x^a does not."""
    return math.copysign(math.exp(math.log(abs(c[1])) + c[0] * math.log(x)), c[1])


def horner(c, x):
    v = 0.0
    for a in reversed(c):
        v = v * x + a
    return v


def run(kind, data):
    return subprocess.run([BIN, "--fit", kind, "--set", "0", data], capture_output=True, text=True, timeout=60)


def main():
    print("kind           x or y at   result")
    for scale in (1e-41, 1e-300, 1e300):
        for onx in (True, False):
            for kind, shape, curve in KINDS:
                xs = [scale * u if onx else u for u in U]
                ys = [(1 if onx else scale) * shape(u) for u in U]
                data = fit_common.datafile(os.path.join(WORK, "edge.dat"), {0: (xs, ys)})
                # the points as the file holds them
                xs, ys = [float(f"{v:.9g}") for v in xs], [float(f"{v:.9g}") for v in ys]
                out = run(kind, data)
                what = f"{kind} {'x' if onx else 'y'} at {scale:g}"
                if out.returncode == 1:
                    check(out.stdout == "" and "--fit" in out.stderr, f"{what}: refused without a reason")
                    print(f"  {what:28} refused: {out.stderr.split(': ', 2)[-1].strip()}")
                    continue
                check(out.returncode == 0, f"{what}: status {out.returncode} {out.stderr}")
                if out.returncode:
                    continue
                got = json.loads(out.stdout)
                numbers = got["coefficients"] + got["standard_errors"] + sum(got["ci95"], [])
                check(None not in numbers, f"{what}: a null in {got}")
                c = got["coefficients"]
                worst = max(abs(curve(c, x) / y - 1) for x, y in zip(xs, ys))
                check(worst < 1e-6, f"{what}: the curve is {worst:.2g} off its points")
                print(f"  {what:28} exact to {worst:.1e}")
    # ten x in 1e-41..1e-40 at order 9: coefficients of 1e369
    xs = [i * 1e-41 for i in range(1, 11)]
    data = fit_common.datafile(os.path.join(WORK, "edge.dat"), {0: (xs, [0.5 * i * i + i % 2 for i in range(1, 11)])})
    out = run("poly:9", data)
    check(out.returncode == 1 and "SOLUTION OUT OF RANGE!" in out.stderr and out.stdout == "",
          f"poly:9 at 1e-41: {out.returncode} {out.stdout!r} {out.stderr!r}")
    return fit_common.finish()


if __name__ == "__main__":
    fit_common.run(main, WORK)
