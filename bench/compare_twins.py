#!/usr/bin/env python3
"""Compares our result table with the data file of its ngspice twin, column by column: the
largest difference between our value and ngspice's (interpolated linearly at our time) over the
whole run, as a fraction of the column's range. A check that the twins describe the same
circuits, not a test: the programs start differently (we step from the initial conditions,
ngspice from its operating point) and ngspice chooses its own steps.

    python3 bench/compare_twins.py TABLE.tab TWIN.data [--from SECONDS]
"""

import bisect
import sys


def read_columns(path):
    with open(path) as f:
        names = f.readline().split()
        columns = [[] for _ in names]
        for line in f:
            fields = line.split()
            if len(fields) != len(names):
                continue
            for column, field in zip(columns, fields):
                column.append(float(field))
    return names, columns


def compare(table, twin, start=0.0):
    ours_names, ours = read_columns(table)
    twin_names, theirs = read_columns(twin)
    if len(ours_names) != len(twin_names):
        sys.exit(f"{table}: {len(ours_names)} columns, {twin}: {len(twin_names)}")
    t_ours, t_theirs = ours[0], theirs[0]
    report = []
    for c in range(1, len(ours)):
        worst = 0.0
        column = theirs[c]
        for t, value in zip(t_ours, ours[c]):
            if t < start:
                continue
            j = bisect.bisect_left(t_theirs, t)
            if j == 0:
                reference = column[0]
            elif j >= len(t_theirs):
                reference = column[-1]
            else:
                t0, t1 = t_theirs[j - 1], t_theirs[j]
                w = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
                reference = column[j - 1] + w * (column[j] - column[j - 1])
            worst = max(worst, abs(value - reference))
        span = max(ours[c]) - min(ours[c])
        report.append((ours_names[c], twin_names[c], worst, span))
    return report


def main():
    args = sys.argv[1:]
    start = 0.0
    if "--from" in args:
        i = args.index("--from")
        start = float(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    for ours, theirs, worst, span in compare(args[0], args[1], start):
        relative = worst / span if span > 0 else 0.0
        print(f"{ours:>12} {theirs:>12}  max |diff| {worst:.3g}  range {span:.3g}  "
              f"({100 * relative:.2f}% of range)")


if __name__ == "__main__":
    main()
