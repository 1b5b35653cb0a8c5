#!/usr/bin/python3
"""The polynomial fits of --fit against the exact least-squares solution of
the stored float points, in rational arithmetic (fractions): x far from 0,
high orders, tiny x. Coefficients, their standard errors s·√((XᵀX)⁻¹)ₖₖ and
R² must agree to the digits the targets ask; R² never exceeds 1. Prints the
digits reached; exits 1 on a failure."""
import json
import math
import os
import subprocess
import tempfile
from fractions import Fraction

import numpy as np

import fit_common
from fit_common import check, held

BIN = os.environ["XYDRAW"]
WORK = tempfile.mkdtemp(prefix="xydraw-fitexact-")


def exact(xs, ys, order):
    """Coefficients, standard errors (float) and R² of the exact least squares."""
    x = [Fraction(float(v)) for v in xs]
    y = [Fraction(float(v)) for v in ys]
    p, n = order + 1, len(x)
    powers = [[xi ** k for k in range(p)] for xi in x]
    a = [[sum(row[r] * row[c] for row in powers) for c in range(p)] for r in range(p)]
    inv = [[Fraction(int(r == c)) for c in range(p)] for r in range(p)]
    b = [sum(row[r] * yi for row, yi in zip(powers, y)) for r in range(p)]
    for i in range(p):  # Gauss-Jordan on [A | b | I], exact
        piv = next(r for r in range(i, p) if a[r][i] != 0)
        a[i], a[piv], b[i], b[piv], inv[i], inv[piv] = a[piv], a[i], b[piv], b[i], inv[piv], inv[i]
        for r in range(p):
            if r != i and a[r][i] != 0:
                m = a[r][i] / a[i][i]
                a[r] = [u - m * v for u, v in zip(a[r], a[i])]
                inv[r] = [u - m * v for u, v in zip(inv[r], inv[i])]
                b[r] -= m * b[i]
    coef = [b[i] / a[i][i] for i in range(p)]
    inv = [[v / a[i][i] for v in inv[i]] for i in range(p)]
    rss = sum((yi - sum(c * pw for c, pw in zip(coef, row))) ** 2 for row, yi in zip(powers, y))
    mean = sum(y) / n
    tss = sum((yi - mean) ** 2 for yi in y)
    s2 = rss / (n - p) if n > p else None
    se = [math.sqrt(s2 * inv[k][k]) if s2 is not None else None for k in range(p)]
    return coef, se, (1 - rss / tss if order > 0 else Fraction(0))


def digits(got, ref):
    """Significant digits in which got agrees with ref (17 when equal)."""
    ref = float(ref)
    if got == ref:
        return 17
    return -math.log10(abs(got - ref) / abs(ref)) if ref != 0 else -math.log10(abs(got))


def fit(name, xs, ys, order):
    path = fit_common.datafile(os.path.join(WORK, name + ".dat"), {0: (xs, ys)})
    out = subprocess.run([BIN, "--fit", f"poly:{order}", "--set", "0", path], capture_output=True, text=True,
                         timeout=60)
    check(out.returncode == 0, f"{name}: status {out.returncode}, {out.stderr.strip()}")
    return json.loads(out.stdout) if out.returncode == 0 else None


def case(name, xs, ys, order, want):
    xs, ys = held(xs), held(ys)
    got = fit(name, xs, ys, order)
    if got is None:
        return
    coef, se, r2 = exact(xs, ys, order)
    dc = min(digits(g, r) for g, r in zip(got["coefficients"], coef))
    ds = min((digits(g, r) for g, r in zip(got["standard_errors"], se) if r), default=17)
    dr = digits(got["r2"], r2) if r2 != 0 else 17
    print(f"  {name:28} order {order}: coefficients {dc:5.1f}  errors {ds:5.1f}  R2 {dr:5.1f} ({got['r2']:.9g})")
    check(dc >= want, f"{name}: coefficients to {dc:.1f} digits, {got['coefficients']} against {list(map(float, coef))}")
    check(ds >= want - 1, f"{name}: standard errors to {ds:.1f} digits")
    check(dr >= want, f"{name}: R2 {got['r2']} against {float(r2)}")
    check(got["r2"] <= 1, f"{name}: R2 {got['r2']} above 1")
    check((got["dof"], got["n"]) == (len(xs) - order - 1, len(xs)), f"{name}: dof {got['dof']}, n {got['n']}")
    if got["dof"] == 0:
        check(got["standard_errors"] == [None] * (order + 1) and got["residual_sd"] is None,
              f"{name}: errors {got['standard_errors']} without a degree of freedom")


def main():
    rng = np.random.default_rng(1722)
    print("digits of --fit against the exact least squares of the stored points")
    for x0 in (1e4, 1e5, 1e6, 1e7):
        i = np.arange(1.0, 11.0)
        case(f"line at {x0:g} + i, exact", x0 + i, 2 * i + 3, 1, 5)
        case(f"line at {x0:g} + i, noisy", x0 + i, 2 * i + 3 + rng.normal(0, 0.5, 10), 1, 5)
        case(f"quadratic at {x0:g} + i", x0 + i, 0.5 * i * i - i + 4 + rng.normal(0, 0.5, 10), 2, 5)
        j = np.arange(1.0, 13.0)
        case(f"cubic at {x0:g} + i", x0 + j, 0.25 * (j - 6) ** 3 - 3 * j + rng.normal(0, 2, 12), 3, 5)
    x = np.arange(1.0, 101.0)
    wave = 50 + 30 * np.sin(x / 15) + rng.normal(0, 3, 100)
    for order in range(6, 10):
        case("100 noisy points over 1-100", x, wave, order, 4)
    case("alternating data", x, (-1.0) ** x, 9, 4)
    t = np.arange(-4.0, 5.0)
    exact8 = sum(c * t ** k for k, c in enumerate((1, -2, 3, -1, 2, 1, -1, 0.5, 0.25)))
    case("degree 8 through 9 points", t, exact8, 8, 4)
    small = np.arange(1, 101) / 1000
    for order in range(4, 10):
        case("x in [0, 0.1]", small, np.cos(20 * small) + rng.normal(0, 0.01, 100), order, 4)
    return fit_common.finish()


if __name__ == "__main__":
    fit_common.run(main, WORK)
