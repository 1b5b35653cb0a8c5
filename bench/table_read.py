#!/usr/bin/env python3
"""Reads a table of 100,000 rows (a date and time, a text column of three
groups, a value) with xydraw's table reader and with pandas.read_csv(parse_dates),
each in process, and prints the best of several runs of each.

    python3 bench/table_read.py [build/xydraw_bench]
"""
import json
import os
import subprocess
import sys
import tempfile
import timeit

ROWS = 100_000


def write_table(path):
    groups = ("alpha", "beta", "gamma")
    with open(path, "w") as out:
        out.write("time,group,value\n")
        for i in range(ROWS):
            day, minute = divmod(i, 1440)
            out.write("2024-%02d-%02d %02d:%02d,%s,%.3f\n" % (1 + day // 28, 1 + day % 28, minute // 60, minute % 60,
                                                              groups[i % 3], (i * 37 % 1000) / 7))


def pandas_seconds(path):
    import pandas

    frame = pandas.read_csv(path, parse_dates=["time"])
    assert len(frame) == ROWS and str(frame["time"].dtype).startswith("datetime64")
    return min(timeit.repeat(lambda: pandas.read_csv(path, parse_dates=["time"]), number=1, repeat=7))


def xydraw_seconds(bench, path):
    out = subprocess.run([bench, "--benchmark_filter=TableFromEnvironment", "--benchmark_format=json",
                          "--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true"],
                         env=dict(os.environ, XY_BENCH_TABLE=path), check=True, capture_output=True, text=True)
    runs = json.loads(out.stdout)["benchmarks"]
    if any("error_message" in r for r in runs):
        sys.exit("xydraw_bench: " + runs[0]["error_message"])
    mean = next(r for r in runs if r.get("aggregate_name") == "mean")
    return mean["real_time"] / 1000.0  # ms to s


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/xydraw_bench"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "table.csv")
        write_table(path)
        size = os.path.getsize(path) / 1e6
        ours = xydraw_seconds(bench, path)
        theirs = pandas_seconds(path)
    print("table of %d rows (%.1f MB): a date and time, a text column, a value" % (ROWS, size))
    print("  xydraw table::readtable      %8.1f ms" % (ours * 1000))
    print("  pandas.read_csv(parse_dates) %8.1f ms" % (theirs * 1000))
    print("  ratio xydraw / pandas        %8.2f" % (ours / theirs))


if __name__ == "__main__":
    main()
