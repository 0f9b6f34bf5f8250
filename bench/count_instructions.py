#!/usr/bin/env python3
"""The instructions that tranzel-batch executes on each benchmark circuit, counted by valgrind's
callgrind, for two builds side by side: a change that must not slow the runs down shows it here
without the noise of wall-clock times on a shared machine. Each circuit's grid is cut to its
first 10000 table steps, so that the count takes seconds under valgrind.

    python3 bench/count_instructions.py BASELINE_BUILD [BUILD] [--only TEXT]... [--steps N]
        [--solver NAME]

BUILD defaults to build/release (make bench's); each build folder holds a tranzel-batch. Prints a
Markdown table: the circuit, the instructions of each build, their ratio, and whether the two
wrote the same tables (every table a run writes: the transient's, an operating point's, a
sweep's). --solver esparso counts the sparse mode, whose tables agree to rounding only: there the
last column tells whether they are byte for byte the same. Needs valgrind (Debian's package
valgrind).
"""

import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CIRCUITS = os.path.join(SOURCE, "bench", "circuits")


def shortened(text, steps):
    """The netlist with its .TRAN line cut to `steps` table steps, everything else kept."""
    lines = []
    for line in text.splitlines(keepends=True):
        m = re.match(r"\.tran\s+(\S+)\s+(\S+)(.*)", line, re.IGNORECASE)
        if m:
            line = f".TRAN {steps * float(m.group(2)):.6g} {m.group(2)}{m.group(3)}\n"
        lines.append(line)
    return "".join(lines)


def count(batch, netlist, folder, options):
    """The instructions callgrind counted for one run, and the tables the run wrote."""
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          batch, *options, os.path.basename(netlist)], cwd=folder,
                         capture_output=True, text=True)
    m = re.search(r"Collected : (\d+)", out.stderr)
    if out.returncode != 0 or not m:
        sys.exit(f"{batch} {netlist}: the count failed\n{out.stderr}")
    tables = b""
    for table in sorted(glob.glob(os.path.join(folder, "*.tab"))):
        with open(table, "rb") as f:
            tables += os.path.basename(table).encode() + b"\n" + f.read()
    return int(m.group(1)), tables


def measure(case, builds, work, steps, options):
    rows = []
    for i, build in enumerate(builds):
        folder = os.path.join(work, f"{case}-{i}")
        os.makedirs(folder)
        netlist = os.path.join(folder, case + ".net")
        with open(os.path.join(CIRCUITS, case + ".net")) as f:
            text = shortened(f.read(), steps)
        with open(netlist, "w") as f:
            f.write(text)
        rows.append(count(os.path.join(os.path.abspath(build), "tranzel-batch"), netlist, folder,
                          options))
    return case, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("baseline")
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--steps", type=int, default=10000)
    parser.add_argument("--solver", help="the --solver of both builds' runs")
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("count_instructions.py: valgrind não encontrado (apt-get install valgrind)")

    cases = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(CIRCUITS, "*.net")))
    if args.only:
        cases = [c for c in cases if any(o in c for o in args.only)]
    work = tempfile.mkdtemp(prefix="tranzel-instructions-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) - 1)) as pool:
            options = ["--solver", args.solver] if args.solver else []
            results = dict(pool.map(lambda c: measure(c, [args.baseline, args.build], work,
                                                      args.steps, options), cases))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    mode = f", --solver {args.solver}" if args.solver else ""
    print(f"Instructions of tranzel-batch over the first {args.steps} table steps "
          f"(valgrind --tool=callgrind{mode}): baseline {args.baseline}, against {args.build}.")
    print()
    print("| circuit | method | baseline instructions | instructions | ratio | same table |")
    print("|---|---|---:|---:|---:|---|")
    for case in cases:
        (base, base_table), (ours, table) = results[case]
        name, method = case.rsplit("_", 1)
        same = "yes" if table == base_table else "NO"
        print(f"| {name} | {method.upper()} | {base} | {ours} | {ours / base:.4f} | {same} |")


if __name__ == "__main__":
    main()
