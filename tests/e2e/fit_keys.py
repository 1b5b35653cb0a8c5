#!/usr/bin/python3
"""Key scripts through the real binary: the formula item end to end against
R's nls, and the prompts that take only their answers. Exits 1 on a
failure."""
import os
import tempfile

import fit_common
from fit_common import check

BIN = os.environ["XYDRAW"]
WORK = tempfile.mkdtemp(prefix="xydraw-fitkeys-")

# R's Puromycin, treated: nls(rate ~ a*conc/(b + conc), start = list(a = 200, b = 0.1)) gives
# a = 212.6837 ± 6.947155, b = 0.06412128 ± 0.008280949 (fit_nls.R)
CONC = [0.02, 0.02, 0.06, 0.06, 0.11, 0.11, 0.22, 0.22, 0.56, 0.56, 1.1, 1.1]
RATE = [76, 47, 97, 107, 123, 139, 159, 152, 191, 201, 207, 200]
OTHER = ([1, 2, 3], [4, 5, 6])


def screen(keys, data):
    return fit_common.keys_screen(BIN, WORK, keys, data)


def formula(data):
    print("the formula item: a*x/(b+x) on Puromycin (treated)")
    keys = "cf01a*x/(b+x)<Enter>a=200, b=0.1<Enter>"
    shown = screen(keys, data)
    for text in ("curve fit of the form y = a*x/(b+x)", "a = 212.684 ± 6.94716   95%: [199.068, 226.3]",
                 "b = 0.0641213 ± 0.00828095   95%: [0.0478909, 0.0803516]", " residual sd = 10.9337"):
        check(text in shown, f"formula screen lacks {text!r}:\n{shown}")
    label, points = fit_common.keys_dataset(BIN, WORK, keys + "x", data, 1)
    a, b = 212.6837421098, 0.0641212801
    worst = max(abs(y - a * x / (b + x)) / (a * x / (b + x)) for x, y in points)
    check(label == "formula" and len(points) == 100 and worst < 1e-6,
          f"formula curve: label {label!r}, {len(points)} points, {worst:.2g} from R's curve")
    print(f"  100 points labelled {label!r}, {worst:.1e} from R's curve")


def prompts(data):
    print("prompts that take only their answers")
    # q is refused: data set 1 is the source, and Esc at the order prompt leaves it as it was
    shown = screen("cyq11", data)
    check("data set to curve fit :1\n" in shown and "become : 1\n" in shown, f"cyq11:\n{shown}")
    _, points = fit_common.keys_dataset(BIN, WORK, "cyq11<Esc>", data, 1)
    check(points == list(zip(*OTHER)), f"cyq11<Esc>: data set 1 is {points}")
    # the operand prompt takes x, y and b in lower case, and nothing else
    shown = screen("ti02Y", data)
    operand = [line.rstrip() for line in shown.splitlines() if line.startswith(" Operate on")]
    check(operand == [" Operate on x,y,b (b=both x and y) :"], f"ti02Y:\n{shown}")
    _, points = fit_common.keys_dataset(BIN, WORK, "ti02qYy2<Enter>3<Enter>", data, 2)
    expected = [(x, 2 * y + 3) for x, y in zip(CONC, RATE)]
    check(points == expected, f"ti02qYy: data set 2 is {points}")
    print("  cyq11 takes 1 as the source, ti02Y waits, y after q and Y")


def main():
    data = fit_common.datafile(os.path.join(WORK, "keys.dat"), {0: (CONC, RATE), 1: OTHER}, axes=(0, 2, 0, 300))
    formula(data)
    prompts(data)
    return fit_common.finish()


if __name__ == "__main__":
    fit_common.run(main, WORK)
