#!/usr/bin/python3
"""xydraw --fit: the JSON of a small fixture checked key by key against numpy
(lstsq, s²·(XᵀX)⁻¹, R² of y for exp and power, the 95 % intervals by scipy's
Student t), the refusals' statuses with nothing on standard output, and --to
with a headless plot. Exits 1 on a failure."""
import json
import math
import os
import subprocess
import tempfile

import numpy as np
from scipy import stats

import fit_common
from fit_common import check, held

BIN = os.environ["XYDRAW"]
WORK = tempfile.mkdtemp(prefix="xydraw-fitreport-")

X = held(np.array([1, 2, 3, 4, 5, 6, 7, 8.5]))
SETS = {
    0: (X, held(2 * X + 1 + np.array([0.3, -0.2, 0.1, -0.4, 0.2, 0.1, -0.3, 0.25]))),
    1: (X, held(0.5 * X ** 2 - X + 2 + np.array([0.2, -0.1, 0.3, -0.2, 0.1, -0.3, 0.2, -0.1]))),
    # vapour pressure (kPa) against temperature (°C): e^(a·T) bends the wrong way
    2: (held([0, 20, 40, 60, 80, 100]), held([0.61, 2.34, 7.38, 19.9, 47.4, 101.3])),
    3: (X, held(3 * X ** 0.6 * np.exp(np.array([0.02, -0.01, 0.03, -0.02, 0.01, 0.0, -0.03, 0.02])))),
    4: (held([-2, 1, 3]), held([1, 2, 3])),
    5: (held([1, 2]), held([1, 3])),
    6: (held([3, 1, 4, 1, 5, 9, 2, 6]), None),
    7: (held([2, 7, 1, 8, 2, 8, 1, 8]), None),
    8: (held([5, 5, 5, 5, 5, 5, 5, 5]), None),
}
Y = held(1 + 2 * SETS[6][0] - 0.5 * SETS[7][0] + np.array([0.1, -0.2, 0.3, 0.1, -0.1, 0.2, -0.3, 0.1]))
for d in (6, 7, 8):
    SETS[d] = (SETS[d][0], Y)
DATA = fit_common.datafile(os.path.join(WORK, "fixture.dat"), SETS, axes=(-10, 10, -1000, 1000))


def xydraw(*args):
    return subprocess.run([BIN, *args], capture_output=True, text=True, timeout=60, cwd=WORK)


def lstsq(columns, y):
    """Coefficients, standard errors, R², residual sd and dof of y on the columns."""
    A = np.column_stack(columns)
    coef, *_ = np.linalg.lstsq(A, y, rcond=None)
    r = y - A @ coef
    dof = len(y) - A.shape[1]
    s2 = r @ r / dof
    return coef, np.sqrt(s2 * np.diag(np.linalg.inv(A.T @ A))), 1 - r @ r / np.sum((y - y.mean()) ** 2), \
        math.sqrt(s2), dof


def interval(coef, se, dof):
    t = stats.t.ppf(0.975, dof)
    return [[c - t * s, c + t * s] for c, s in zip(coef, se)]


def expected(kind, d):
    """The report numpy gives for kind of data set d."""
    x, y = SETS[d]
    one = np.ones_like(x)
    if kind.startswith("poly:"):
        coef, se, r2, sd, dof = lstsq([x ** k for k in range(int(kind[5:]) + 1)], y)
        return {"fitted_to": "y", "coefficients": coef, "standard_errors": se, "ci95": interval(coef, se, dof),
                "r2": r2, "residual_sd": sd, "dof": dof, "n": len(x)}
    if kind.startswith("regress:"):
        first, last = map(int, kind[8:].split("-"))
        coef, se, r2, sd, dof = lstsq([one] + [SETS[k][0] for k in range(first, last + 1)], y)
        return {"fitted_to": "y", "coefficients": coef, "standard_errors": se, "ci95": interval(coef, se, dof),
                "r2": r2, "residual_sd": sd, "dof": dof, "n": len(x)}
    u = x if kind == "exp" else np.log(x)
    v = y if kind == "log" else np.log(y)
    (c0, c1), (s0, s1), r2, sd, dof = lstsq([one, u], v)
    (a_ci, b_ci) = interval([c1, c0], [s1, s0], dof)
    out = {"r2": r2, "residual_sd": sd, "dof": dof, "n": len(x)}
    if kind == "log":
        return {"fitted_to": "y", **out, "coefficients": [c1, c0], "standard_errors": [s1, s0], "ci95": [a_ci, b_ci]}
    b = math.exp(c0)
    curve = b * np.exp(c1 * x) if kind == "exp" else b * x ** c1
    r2y = 1 - np.sum((y - curve) ** 2) / np.sum((y - y.mean()) ** 2)
    # the interval of b = e^β is e^(β's interval)
    return {"fitted_to": "ln y", **out, "coefficients": [c1, b], "standard_errors": [s1, b * s0],
            "ci95": [a_ci, list(np.exp(b_ci))], "r2_y": r2y}


def close(got, ref, digits=1e-9):
    if isinstance(got, list):
        return len(got) == len(ref) and all(close(g, r, digits) for g, r in zip(got, ref))
    if isinstance(got, str):
        return got == ref
    # relative, with a floor for values that are 0 but for rounding (R² of a constant)
    return abs(got - ref) <= digits * abs(ref) + 1e-15


def reports():
    print("--fit against numpy, key by key")
    for kind, d in (("poly:1", 0), ("poly:2", 1), ("poly:0", 1), ("log", 3), ("exp", 2), ("power", 3),
                    ("regress:6-7", 6)):
        args = ["--fit", kind] + ([] if kind.startswith("regress") else ["--set", str(d)]) + [DATA]
        out = xydraw(*args)
        check(out.returncode == 0 and out.stderr == "", f"{kind}: status {out.returncode}, {out.stderr}")
        got, ref = json.loads(out.stdout), expected(kind, d)
        keys = ["kind", "fitted_to", "coefficients", "standard_errors", "ci95", "r2"] + \
            (["r2_y"] if "r2_y" in ref else []) + ["residual_sd", "dof", "n"]
        check(list(got) == keys, f"{kind}: keys {list(got)}")
        check(got["kind"] == kind, f"{kind}: kind {got['kind']}")
        for key in keys[1:]:
            g, r = got[key], ref[key]
            # scipy's t quantile is good to about 1e-9 (at 6 degrees of freedom R's qt and the program
            # agree to 1e-15, scipy is 1e-9 off); fit_nls.py checks the intervals against R itself
            digits = 1e-8 if key == "ci95" else 1e-9
            check(close(g, list(r) if isinstance(r, np.ndarray) else r, digits), f"{kind}: {key} {g} against {r}")
        print(f"  {kind:12} r2 {got['r2']:.6g}" + (f"  r2_y {got['r2_y']:.6g}" if "r2_y" in got else ""))


def refusals():
    print("refusals: status, stderr, nothing on stdout")
    for args, status, message in (
            (["--fit", "poly:1", "--set", "9"], 1, "data set 9 holds no points"),
            (["--fit", "poly:3", "--set", "4"], 1, "order 3 needs 4 different x values, there are 3"),
            (["--fit", "log", "--set", "4"], 1, "point 1: no logarithm of -2"),
            (["--fit", "power", "--set", "4"], 1, "point 1: no logarithm of -2"),
            (["--fit", "regress:6-8", ], 1, "NO UNIQUE SOLUTION!"),
            (["--fit", "regress:0-1", ], 1, "Data Sets must have the same dependent (y) variables"),
            (["--fit", "regress:7-6", ], 1, "the last data set is below the first"),
            (["--fit", "poly:10", "--set", "0"], 2, "--fit takes poly:0 to poly:9"),
            (["--fit", "spline", "--set", "0"], 2, "--fit takes poly:0 to poly:9"),
            (["--fit", "poly:1"], 2, "--fit needs --set N"),
            (["--fit", "poly:1", "--set", "0", "--to", "x"], 2, "--to takes a data set 0 to 9"),
            (["--fit", "regress:6-7", "--set", "0"], 2, "no --set, no --to"),
            (["--set", "0"], 2, "--set, --to and --start go with --fit"),
            (["--fit", "poly:1", "--set", "0", "--start", "a=1"], 2, "--start goes with --fit formula:EXPR"),
    ):
        out = xydraw(*args, DATA)
        check(out.returncode == status and message in out.stderr and out.stdout == "",
              f"{args}: status {out.returncode}, stdout {out.stdout!r}, stderr {out.stderr!r}")
    out = xydraw("--fit", "poly:1", "--set", "0")
    check(out.returncode == 2 and out.stdout == "", f"--fit without a file: {out.returncode} {out.stderr!r}")


def curves():
    """--to: the curve into a data set before the plot; a log curve over -10..10 is half there."""
    png = os.path.join(WORK, "fit.png")
    out = xydraw("--fit", "poly:2", "--set", "1", "--to", "5", "--png", png, DATA)
    check(out.returncode == 0 and json.loads(out.stdout)["kind"] == "poly:2" and os.path.getsize(png) > 0,
          f"--to with --png: {out.returncode} {out.stderr!r}")
    out = xydraw("--fit", "log", "--set", "3", "--to", "5", "--png", png, DATA)
    check(out.returncode == 0 and "defined at 50 of its 100 points" in out.stderr,
          f"log curve over -10..10: {out.returncode} {out.stderr!r}")


def epoch():
    """A logger's time stamps: 20 rows 1700000000 + 60 i, i, read from a table, fitted to
    12 digits of numpy's line (every digit of x is kept)."""
    x = 1700000000.0 + 60 * np.arange(20)
    y = np.arange(20.0)
    path = os.path.join(WORK, "epoch.csv")
    with open(path, "w") as f:
        f.write("time,count\n" + "".join(f"{int(a)},{int(b)}\n" for a, b in zip(x, y)))
    out = xydraw("--fit", "poly:1", "--set", "0", path)
    check(out.returncode == 0, f"epoch: status {out.returncode}, {out.stderr!r}")
    got = json.loads(out.stdout)
    coef, se, r2, sd, dof = lstsq([np.ones_like(x), x - x.mean()], y)
    slope, intercept = coef[1], coef[0] - coef[1] * x.mean()  # numpy's line, centred for its own accuracy
    print(f"  epoch        slope {got['coefficients'][1]!r} (numpy {slope!r}), r2 {got['r2']!r}")
    for name, a, b in (("slope", got["coefficients"][1], slope), ("intercept", got["coefficients"][0], intercept),
                       ("r2", got["r2"], r2)):
        check(abs(a - b) <= 1e-12 * abs(b), f"epoch: {name} {a!r} against {b!r}")
    check(abs(slope - 1 / 60) <= 1e-15, f"epoch: numpy's slope {slope!r} is not 1/60")


def main():
    reports()
    refusals()
    curves()
    epoch()
    return fit_common.finish()


if __name__ == "__main__":
    fit_common.run(main, WORK)
