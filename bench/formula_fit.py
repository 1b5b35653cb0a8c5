#!/usr/bin/python3
"""The formula fit a*exp(-b*x) + c of 100,000 points from the starting values
1: the program's (bench/formula_bench.cpp, Google Benchmark, in process, and
the whole run of xydraw --fit on a table of the points) against
scipy.optimize.curve_fit in process on the same points, with the Jacobian by
differences (its default) and exact. Prints the figures.

    bench/formula_fit.py [BUILD_DIR]      (default: build)
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import curve_fit

POINTS = 100000


def decay():
    i = np.arange(1, POINTS + 1)
    x = i * 10.0 / POINTS
    return x, 3 * np.exp(-0.7 * x) + 0.5 + 0.05 * ((i * 7919 % 101) - 50) / 50.0


def model(x, a, b, c):
    return a * np.exp(-b * x) + c


def jacobian(x, a, b, c):
    e = np.exp(-b * x)
    return np.column_stack([e, -a * x * e, np.ones_like(x)])


def scipy_figures(x, y, **extra):
    best, out = float("inf"), None
    for _ in range(5):
        start = time.perf_counter()
        out = curve_fit(model, x, y, p0=[1, 1, 1], full_output=True, **extra)
        best = min(best, time.perf_counter() - start)
    coef, cov, info = out[0], out[1], out[2]
    return best * 1000, coef, np.sqrt(np.diag(cov)), info["nfev"]


def ours(build):
    binary = os.path.join(build, "xydraw_bench")
    run = subprocess.run([binary, "--benchmark_filter=FormulaFit100k", "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True)
    rows = json.loads(run.stdout)["benchmarks"]
    return next(r for r in rows if r.get("aggregate_name") == "median")


def whole_run(build, x, y):
    """The best of three runs of xydraw --fit on a CSV table of the points."""
    with tempfile.TemporaryDirectory() as work:
        table = os.path.join(work, "decay.csv")
        with open(table, "w") as f:
            f.write("x,y\n" + "".join(f"{u!r},{v!r}\n" for u, v in zip(x, y)))
        best, report = float("inf"), None
        for _ in range(3):
            start = time.perf_counter()
            run = subprocess.run([os.path.join(build, "xydraw"), "--fit", "formula:a*exp(-b*x) + c", "--set", "0",
                                  table], capture_output=True, text=True, check=True)
            best = min(best, time.perf_counter() - start)
            report = json.loads(run.stdout)
    return best * 1000, report


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    x, y = decay()
    print(f"a*exp(-b*x) + c, {POINTS} points, starting values 1")
    row = ours(build)
    print(f"  xydraw (GSL LM, exact Jacobian)     {row['real_time']:8.1f} ms  a {row['a']:.9g}  b {row['b']:.9g}"
          f"  c {row['c']:.9g}  {row['iterations']:.0f} iterations")
    ms, report = whole_run(build, x, y)
    c = report["coefficients"]
    print(f"  xydraw --fit, table read included     {ms:8.1f} ms  a {c[0]:.9g}  b {c[1]:.9g}  c {c[2]:.9g}"
          f"  {report['iterations']} iterations")
    for name, extra in (("scipy curve_fit (differences)", {}), ("scipy curve_fit (exact Jacobian)", {"jac": jacobian})):
        ms, coef, se, nfev = scipy_figures(x, y, **extra)
        print(f"  {name:35} {ms:8.1f} ms  a {coef[0]:.9g}  b {coef[1]:.9g}  c {coef[2]:.9g}  {nfev} evaluations")


if __name__ == "__main__":
    main()
