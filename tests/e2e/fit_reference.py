#!/usr/bin/python3
"""The fits of the curve-fit menu against numpy in double precision.

Drives the real binary with key scripts: the screen at "hit any key" gives
the coefficients and R² as shown, and the data file written afterwards gives
the 100 curve points. Prints what it measured; exits 1 on a failure.
"""
import math
import os
import re
import tempfile

import numpy as np
from numpy.polynomial import Polynomial

import fit_common
from fit_common import check, held

BIN = os.environ["XYDRAW"]
WORK = tempfile.mkdtemp(prefix="xydraw-fitref-")


def datafile(name, sets, axes=(0, 100, -1000, 1000)):
    return fit_common.datafile(os.path.join(WORK, name), sets, axes)


def run(keys, data):
    return fit_common.keys_screen(BIN, WORK, keys, data)


def shown(screen, name):
    """The numbers after "name = " on the screen, in order ("a(0) = 1.5")."""
    out = []
    for line in screen.splitlines():
        line = line.strip()
        if line.startswith(name):
            value = re.match(r"\s*([-+]?[0-9.]+(e[-+]?[0-9]+)?|not)", line.split("=", 1)[1]).group(1)
            out.append(math.nan if value == "not" else float(value))
    return out


def curve(data_file_keys, data, n):
    """Data set n of the file that the keys write as out.dat."""
    return np.array(fit_common.keys_dataset(BIN, WORK, data_file_keys, data, n)[1])


def digits_agree(got, ref):
    """got is ref to the six significant digits that %g shows."""
    if ref == 0:
        return abs(got) < 1e-12
    unit = 10 ** (math.floor(math.log10(abs(ref))) - 5)
    return abs(got - ref) <= 0.6 * unit


def polynomials(name, xs, ys, coefs_too, xaxis=(0, 100)):
    data = datafile(name + ".dat", {0: (xs, ys)}, axes=(*xaxis, -1000, 1000))
    print(f"{name}: order  max|curve-ref|  |R2-ref|  coefficient digits")
    for order in range(1, 10):
        keys = f"cy01{order}"
        screen = run(keys, data)
        a, r2 = shown(screen, "a("), shown(screen, "R^2")
        ref = Polynomial.fit(xs, ys, order).convert()
        fitted = ref(xs)
        ref_r2 = 1 - np.sum((ys - fitted) ** 2) / np.sum((ys - ys.mean()) ** 2)
        pts = curve(keys + "x", data, 1)
        ref_curve = np.clip(ref(pts[:, 0]), -1000, 1000)
        dev = np.max(np.abs(pts[:, 1] - ref_curve))
        dr2 = abs(r2[0] - ref_r2)
        agree = sum(digits_agree(g, r) for g, r in zip(a, ref.coef))
        print(f"  {order}  {dev:.2e}  {dr2:.1e}  {agree}/{order + 1}")
        check(len(a) == order + 1 and len(pts) == 100, f"{name} order {order}: {len(a)} coefficients, {len(pts)} points")
        check(dev <= 0.01, f"{name} order {order}: curve {dev:.3g} from the reference")
        check(dr2 <= 1e-4, f"{name} order {order}: R^2 {r2[0]} against {ref_r2}")
        if coefs_too:
            check(agree == order + 1, f"{name} order {order}: coefficients {a} against {list(ref.coef)}")


def logfits(xs, ys):
    """y = a ln x + b, y = b e^(a x), y = b x^a: straight lines in numpy's lstsq."""
    data = datafile("logfits.dat", {0: (xs, ys)}, axes=(0, 100, 0, 1000))
    print("log-type fits: a, b, R2 as shown against lstsq")
    for key, lx, ly, expb in (("g", True, False, False), ("x", False, True, True), ("w", True, True, True)):
        u = np.log(held(xs)) if lx else xs
        v = np.log(held(ys)) if ly else ys
        (slope, icpt), *_ = np.linalg.lstsq(np.vstack([u, np.ones_like(u)]).T, v, rcond=None)
        b = math.exp(icpt) if expb else icpt
        r2 = 1 - np.sum((v - (slope * u + icpt)) ** 2) / np.sum((v - v.mean()) ** 2)
        screen = run(f"c{key}01", data)
        line = next(l for l in screen.splitlines() if l.strip().startswith("a="))
        ga, gb = map(float, re.match(r"\s*a= (\S+) ± \S+\s+b= (\S+) ± ", line).groups())
        gr2 = shown(screen, "R^2")[0]
        print(f"  {key}: a {ga:g} / {slope:.7g}  b {gb:g} / {b:.7g}  R2 {gr2:g} / {r2:.7g}")
        check(digits_agree(ga, slope) and digits_agree(gb, b), f"log-type {key}: a={ga} b={gb} against {slope} {b}")
        check(abs(gr2 - r2) <= 1e-4, f"log-type {key}: R^2 {gr2} against {r2}")


def regression(rng):
    """Six data sets of regressors sharing the y values, against lstsq."""
    n, m = 60, 6
    X = held(rng.uniform(0, 50, (n, m)))
    y = held(3 + X @ np.array([1.5, -2, 0.25, 4, -0.75, 1]) + rng.normal(0, 2, n))
    data = datafile("regress.dat", {d + 2: (X[:, d], y) for d in range(m)})
    coef, *_ = np.linalg.lstsq(np.hstack([np.ones((n, 1)), X]), y, rcond=None)
    a = shown(run("cm27", data), "a(")
    agree = sum(digits_agree(g, r) for g, r in zip(a, coef))
    print(f"regression of 6 data sets: {agree}/{m + 1} coefficients to six digits")
    check(len(a) == m + 1 and agree == m + 1, f"regression: {a} against {list(coef)}")


def main():
    rng = np.random.default_rng(20261222)
    xs = np.arange(1.0, 101.0)
    noisy = {
        "wave": 50 + 30 * np.sin(xs / 15) + rng.normal(0, 3, 100),
        "decay": 100 * np.exp(-xs / 30) + rng.normal(0, 2, 100),
        "line": 0.5 * xs + 10 + rng.normal(0, 5, 100),
    }
    for name, ys in noisy.items():
        polynomials(name, xs, held(ys), coefs_too=False)
    # Well conditioned: x within [-1, 1], every coefficient to the six digits shown.
    u = held(np.linspace(-1, 1, 100))
    polynomials("well-conditioned", u, held(np.cos(2 * u) + 0.3 * u + rng.normal(0, 0.05, 100)), coefs_too=True,
                xaxis=(-1, 1))
    logfits(xs, held(5 * xs ** 0.7 * np.exp(rng.normal(0, 0.05, 100))))
    regression(rng)
    return fit_common.finish()


if __name__ == "__main__":
    fit_common.run(main, WORK)
