#!/usr/bin/python3
"""--fit exp:y, power:y and formulas against R's nls, and the 95 % intervals
against R's confint, on R's own data sets; then the formulas that are refused.

The reference numbers are those that tests/e2e/fit_nls.R prints with R 4.2.2.
The data sets are R's pressure, DNase (run 1), Puromycin (treated) and cars.
Exits 1 on a failure."""
import json
import os
import subprocess
import tempfile

import fit_common
from fit_common import check

BIN = os.environ["XYDRAW"]
WORK = tempfile.mkdtemp(prefix="xydraw-fitnls-")

PRESSURE = ([0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340, 360],
            [2e-04, 0.0012, 0.006, 0.03, 0.09, 0.27, 0.75, 1.85, 4.2, 8.8, 17.3, 32.1, 57, 96, 157, 247, 376, 558,
             806])
DNASE1 = ([0.04882812, 0.04882812, 0.1953125, 0.1953125, 0.390625, 0.390625, 0.78125, 0.78125, 1.5625, 1.5625,
           3.125, 3.125, 6.25, 6.25, 12.5, 12.5],
          [0.017, 0.018, 0.121, 0.124, 0.206, 0.215, 0.377, 0.374, 0.614, 0.609, 1.019, 1.001, 1.334, 1.364, 1.73,
           1.71])
PUROMYCIN = ([0.02, 0.02, 0.06, 0.06, 0.11, 0.11, 0.22, 0.22, 0.56, 0.56, 1.1, 1.1],
             [76, 47, 97, 107, 123, 139, 159, 152, 191, 201, 207, 200])
SPEED = [4, 4, 7, 7, 8, 9, 10, 10, 10, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 16, 16,
         17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 20, 20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25]
DIST = [2, 10, 4, 22, 16, 10, 18, 26, 34, 17, 28, 14, 20, 24, 28, 26, 34, 34, 46, 26, 36, 60, 80, 20, 26, 54, 32, 40,
        32, 40, 50, 42, 56, 76, 84, 36, 46, 68, 32, 48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85]
DATA = fit_common.datafile(os.path.join(WORK, "r.dat"), {0: PRESSURE, 1: DNASE1, 2: PUROMYCIN, 3: (SPEED, DIST)})

# kind, data set, --start, then R's estimates, standard errors, residual
# standard error and its degrees of freedom, and confint.default (confint for lm).
REFERENCES = [
    ("exp:y", 0, None, [0.02052001731, 0.50755385724], [0.0003790062952, 0.0663846190544], 9.838921245, 17,
     [[0.01977717862, 0.0212628560], [0.37744239477, 0.6376653197]]),
    ("power:y", 1, None, [0.5260653308, 0.4799708053], [0.02934574813, 0.02945777410], 0.09066160159, 14,
     [[0.4685487214, 0.5835819403], [0.4222346290, 0.5377069816]]),
    ("formula:a*x/(b+x)", 2, "a=200,b=0.1", [212.6837421098, 0.0641212801], [6.947155002959, 0.008280949339],
     10.93365819, 10, [[199.06756850899, 226.29991571063], [0.04789091764, 0.08035164257]]),
    ("poly:1", 3, None, [-17.579094891, 3.932408759], [6.7584401694, 0.4155127767], 15.37958675, 48,
     [[-31.16784960239, -3.99034017863], [3.09696432814, 4.76785319011]]),
]

def xydraw(*args):
    return subprocess.run([BIN, *args], capture_output=True, text=True, timeout=60, cwd=WORK)


def near(got, ref, rel):
    if isinstance(ref, list):
        return len(got) == len(ref) and all(near(g, r, rel) for g, r in zip(got, ref))
    return abs(got - ref) <= rel * abs(ref)


def references():
    print("against R: coefficients, standard errors, residual sd, ci95")
    # nls, even at a tolerance of 1e-7, stops some 1e-8 short of the least squares (scipy's
    # least_squares at 1e-15 agrees with the program to 2e-9); lm is exact
    for kind, d, start, coef, se, sd, dof, ci in REFERENCES:
        rel = 1e-9 if kind == "poly:1" else 1e-7
        out = xydraw("--fit", kind, "--set", str(d), *(["--start", start] if start else []), DATA)
        check(out.returncode == 0, f"{kind}: status {out.returncode}, {out.stderr}")
        if out.returncode:
            continue
        got = json.loads(out.stdout)
        check(got["fitted_to"] == "y", f"{kind}: fitted_to {got['fitted_to']}")
        # nls takes the Jacobian by forward differences, its errors good to some 1e-7; the program's
        # derivatives are exact
        for key, ref, digits in (("coefficients", coef, rel), ("standard_errors", se, 10 * rel),
                                 ("residual_sd", sd, rel), ("ci95", ci, rel)):
            check(near(got[key], ref, digits), f"{kind}: {key} {got[key]} against R's {ref}")
        check(got["dof"] == dof, f"{kind}: dof {got['dof']} against {dof}")
        print(f"  {kind:18} a {got['coefficients'][0]:.10g}  b {got['coefficients'][1]:.10g}"
              f"  r2 {got['r2']:.6g}" + (f"  iterations {got['iterations']}" if "iterations" in got else ""))
    out = xydraw("--fit", "exp", "--set", "0", DATA)
    check(out.returncode == 0 and json.loads(out.stdout)["fitted_to"] == "ln y", f"exp: {out.stdout}")


def refusals():
    """Each refused formula: its status, its message, nothing on standard output."""
    print("refused formulas")
    for kind, start, status, message in (
            ("formula:a*(x+b", None, 2, "'(' at character 3 is not closed"),
            ("formula:a*foo(x)+b", None, 2, "unknown function 'foo' at character 3"),
            ("formula:a*x+q", None, 2, "unknown name 'q' at character 5"),
            ("formula:2*x", None, 2, "the formula has none of the parameters a to h"),
            ("formula:a*x/(b+x)", "c=1", 2, "the formula has no parameter c"),
            ("formula:a*x/(b+x)", "a=", 2, "a starting value is letter=number, not 'a='"),
            ("formula:a*exp(b*x)", "a=1,b=1", 1, "the fit does not converge after 500 iterations"),
            ("formula:a*b*x", None, 1, "the coefficients are not all determined by the data (singular gradient)"),
            ("formula:log(a-x)", None, 1, "the curve is not defined at point 1 (x = 4) with the starting values"),
    ):
        out = xydraw("--fit", kind, "--set", "4" if "exp(b" in kind else "3", "--to", "5",
                     *(["--start", start] if start else []), "--csv", os.path.join(WORK, "out.csv"), DATA)
        check(out.returncode == status and message in out.stderr and out.stdout == "" and
              not os.path.exists(os.path.join(WORK, "out.csv")),
              f"{kind} {start}: status {out.returncode}, stdout {out.stdout!r}, stderr {out.stderr!r}")
        print(f"  {kind:22} {start or '':8} {out.stderr.strip()}")


def main():
    global DATA
    references()
    # data set 4: y alternating in sign, where a·e^(b·x) has no least squares to converge to
    DATA = fit_common.datafile(os.path.join(WORK, "r.dat"), {3: (SPEED, DIST), 4: ([1, 2, 3, 4], [1, -1, 1, -1])})
    refusals()
    return fit_common.finish()


if __name__ == "__main__":
    fit_common.run(main, WORK)
