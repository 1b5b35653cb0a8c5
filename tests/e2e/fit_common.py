"""What the fit scripts share: the data file they write, the values the data file holds and
the check list that decides their exit status."""
import os
import shutil
import subprocess
import sys

import numpy as np

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def finish():
    """Prints the failures; the exit status of the script."""
    for what in failures:
        print("FAIL:", what)
    return 1 if failures else 0


def run(main, work):
    """Runs main, removes the scratch directory work and exits with main's status."""
    try:
        status = main()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(status)


def datafile(path, sets, axes=(0, 100, -1000, 1000)):
    """Writes a data file holding the given {n: (xs, ys)} data sets."""
    xmin, xmax, ymin, ymax = axes
    lines = ["reference", "x-axis-- limits- interval- label", f"{xmin} , {xmax}", "20 , x",
             "y-axis-- limits- interval- label", f"{ymin} , {ymax}", "20 , y",
             "1,1,4,s; 1,1,4,t; 1,1,4,d; 1,1,4,p; 1,1,4,q; ", "1,1,4,r; 1,1,4,i; 1,1,4,e; 1,1,4,c; 1,1,4,l; ",
             "85 , 95"]
    for n in range(10):
        lines.append(f"set,{n}")
        xs, ys = sets.get(n, ((), ()))
        lines += [f"{x:.9g} , {y:.9g}" for x, y in zip(xs, ys)]
        lines.append("e , e")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n\x1a\r\n").encode())
    return path


def held(v):
    """v as the data file holds it: rounded to float and written with nine
    digits, which the program reads back as the nearest double."""
    a = np.asarray(v, dtype=np.float32)
    return np.array([float(f"{x:.9g}") for x in a.ravel()]).reshape(a.shape)


def keys_screen(binary, work, keys, data):
    """Runs the keys on the data file in work; returns the last screen."""
    kpath, spath = os.path.join(work, "keys"), os.path.join(work, "screen")
    with open(kpath, "w") as f:
        f.write(keys)
    subprocess.run([binary, "--keys", kpath, "--screen", spath, data], cwd=work, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    with open(spath) as f:
        return f.read()


def keys_dataset(binary, work, keys, data, n):
    """The label and points of data set n in the file that the keys, then
    leaving the submenu and writing out.dat, leave."""
    keys_screen(binary, work, keys + "ew out.dat<Enter>en", data)
    with open(os.path.join(work, "out.dat"), "rb") as f:
        lines = f.read().decode().split("\r\n")
    at = next(i for i, line in enumerate(lines) if line.endswith(f",{n}"))
    label = lines[at].rsplit(",", 1)[0]
    points = []
    for line in lines[at + 1:]:
        if line == "e , e":
            break
        x, y = line.split(" , ")
        points.append((float(x), float(y)))
    return label, points
