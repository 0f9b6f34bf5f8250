#!/usr/bin/env python3
"""The class report's speed (a row of make bench): classes of students' netlists of the bench's
size, each a benchmark circuit written as a student would write it (its elements in an order of
the student's own, one student in ten with a wrong value), run by tranzel-batch --relatorio
against the reference, set against the same runs alone (tranzel-batch NETLIST > NAME.log, as many
at a time as there are processors). Target: the report at most 1.2 times the runs alone, in
wall-clock time; the CPU seconds of every process are printed beside it, the steadier figure on a
shared machine.

    python3 bench/class_report_bench.py [--build FOLDER] [--repeat N] [--only TEXT]...

Each class lives in a temporary folder, made and removed for its row: 300 tables of a wide
circuit would not fit a disk (rc_ladder's take 96 MB each), so the wide rows have fewer
students; the ratio is per netlist, and any class of a few times the processors shows it.
Standard library only.
"""

import argparse
import concurrent.futures
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CIRCUITS = os.path.join(SOURCE, "bench", "circuits")
TARGET = 1.2
# The classes: the circuit and the number of students; rlc_tanks' runs are the shortest for
# their table (the report's own work weighs most there), rc_ladder's tables the widest.
CLASSES = [("rlc_tanks_trap", 300), ("diode_bridge_trap", 300), ("bjt_amp_trap", 300),
           ("ring_osc_trap", 60), ("rc_ladder_trap", 30)]


def student_netlist(lines, rng):
    """The reference's netlist as a student writes it: a title of the student's, the elements
    in an order of the student's own (a coupling after its inductors, as the reader asks), one
    time in ten a value 10 % off."""
    title, body = lines[0], lines[1:]
    command = [l for l in body if l.startswith(".")]
    elements = [l for l in body if l and not l.startswith(".") and not l.startswith("*")]
    couplings = [l for l in elements if l[0] in "Kk"]
    others = [l for l in elements if l[0] not in "Kk"]
    rng.shuffle(others)
    if rng.random() < 0.1:
        values = [i for i, l in enumerate(others) if l[0] in "RrCc" and len(l.split()) == 4]
        if values:
            i = rng.choice(values)
            fields = others[i].split()
            fields[3] = repr(float(fields[3]) * 1.1)
            others[i] = " ".join(fields)
    return "\n".join(["Exercício: " + title] + others + couplings + command) + "\n"


def write_class(case, count, folder):
    with open(os.path.join(CIRCUITS, case + ".net")) as f:
        lines = f.read().splitlines()
    shutil.copy(os.path.join(CIRCUITS, case + ".net"), os.path.join(folder, "gabarito.net"))
    students = os.path.join(folder, "turma")
    os.mkdir(students)
    rng = random.Random(case)
    for i in range(1, count + 1):
        with open(os.path.join(students, f"aluno{i:03d}.net"), "w") as f:
            f.write(student_netlist(lines, rng))
    return students


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def runs_alone(batch, students, jobs):
    """Every netlist through tranzel-batch, its log beside it, jobs at a time."""
    def run(net):
        with open(net[:-4] + ".log", "wb") as log:
            subprocess.run([batch, net], stdout=log, stderr=subprocess.DEVNULL)
    netlists = sorted(os.path.join(students, n) for n in os.listdir(students) if n.endswith(".net"))
    cpu, start = children_cpu(), time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(run, netlists))
    return time.perf_counter() - start, children_cpu() - cpu


def report(batch, folder, students):
    cpu, start = children_cpu(), time.perf_counter()
    status = subprocess.run([batch, "--relatorio", students, "--referencia",
                             os.path.join(folder, "gabarito.net"), "--saida",
                             os.path.join(folder, "relatorio.html")], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, children_cpu() - cpu, status


def measure(batch, case, count, repeat):
    folder = tempfile.mkdtemp(prefix="tranzel-class-bench-")
    try:
        students = write_class(case, count, folder)
        jobs = len(os.sched_getaffinity(0))
        alone, reported, cpu_alone, cpu_report, ok = [], [], [], [], True
        # Interleaved rounds, so that the load of the machine falls on both alike.
        for _ in range(repeat):
            seconds, cpu = runs_alone(batch, students, jobs)
            alone.append(seconds)
            cpu_alone.append(cpu)
            seconds, cpu, status = report(batch, folder, students)
            reported.append(seconds)
            cpu_report.append(cpu)
            ok = ok and status == 0
        table = os.path.join(students, "aluno001.tab")
        size = os.path.getsize(table) / 1e6 if os.path.exists(table) else 0
        with open(table) as f:
            variables = len(f.readline().split()) - 1
        page = os.path.getsize(os.path.join(folder, "relatorio.html")) / 1e6
        return {"case": case, "count": count, "variables": variables, "table": size, "page": page,
                "alone": statistics.median(alone), "report": statistics.median(reported),
                "cpu_alone": statistics.median(cpu_alone),
                "cpu_report": statistics.median(cpu_report), "ok": ok}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def print_rows(rows):
    print("| class | netlists | variables | table MB each | page MB | runs alone s | report s | "
          "ratio | target | CPU s alone | CPU s report | CPU ratio |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|")
    for r in rows:
        ratio = r["report"] / r["alone"]
        met = "met" if ratio <= TARGET and r["ok"] else ("MISSED" if r["ok"] else "FAILED")
        print(f"| {r['case']} | {r['count']} | {r['variables']} | {r['table']:.1f} | "
              f"{r['page']:.1f} | {r['alone']:.2f} | {r['report']:.2f} | {ratio:.3f} | "
              f"≤ {TARGET:g}: {met} | {r['cpu_alone']:.1f} | {r['cpu_report']:.1f} | "
              f"{r['cpu_report'] / r['cpu_alone']:.3f} |")


def run_classes(batch, repeat=3, only=()):
    """Measures every class (or those whose name holds a text of only) and prints the table;
    returns the rows that miss the target."""
    cases = [(c, n) for c, n in CLASSES if not only or any(o in c for o in only)]
    rows = []
    for case, count in cases:
        print(f"  class report: {count} x {case} ...", file=sys.stderr, flush=True)
        rows.append(measure(batch, case, count, repeat))
    print(f"The class report against the runs alone, {len(os.sched_getaffinity(0))} at a time "
          f"(wall-clock seconds, median of {repeat} interleaved rounds; CPU seconds of every "
          f"process):")
    print()
    print_rows(rows)
    return [f"class report of {r['count']} x {r['case']}: "
            + (f"{r['report'] / r['alone']:.3f} times the runs alone, above {TARGET:g}" if r["ok"]
               else "failed")
            for r in rows if not r["ok"] or r["report"] > TARGET * r["alone"]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--only", action="append", default=[])
    args = parser.parse_args()
    failures = run_classes(os.path.join(args.build, "tranzel-batch"), args.repeat, args.only)
    for f in failures:
        print("  " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
