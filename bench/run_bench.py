#!/usr/bin/env python3
"""make bench: a Release build in build/release, then every benchmark circuit of bench/circuits
through tranzel-batch and through ngspice, side by side in the same run, then the solver
microbenchmarks, and the class report against the same runs alone
(bench/class_report_bench.py).

For every circuit and method one row: the time points we compute, our Newton iterations (solves
of the system, from tranzel-batch --estatisticas), the plain elimination's nonzero updates per
solve and whether that fill is dense (bench/fill_count), our microseconds per solve, the share
of solves that replayed a recorded plan, our wall-clock seconds and ngspice's (each the median of
5 runs, or of 3 where one round of the row takes over 10 s; ours and ngspice's interleaved),
their ratio against its target, the same for the sparse solver (tranzel-batch --solver esparso)
when tranzel-batch has it, our peak resident memory, and whether the whole table is byte for
byte the same with the reference solver (tranzel-batch --solver reference, run after the
timings, several at a time, beside the fill counts). Also the shares of the solves that
replayed a plan and that worked the right-hand side alone, the dense elimination's default
thread count, and on the rows whose eliminations go dense the seconds with --threads 2 and 4,
whose tables must be the default's too.

    python3 bench/run_bench.py [--repeat N] [--only TEXT]... [--no-build] [--no-reference]
                               [--no-fill] [--no-micro] [--no-class-report] [--build FOLDER]
                               [--baseline FOLDER]

With --baseline, the tranzel-batch of another build (of an earlier commit, say) runs in every
round too, in a folder of its own, and a second table sets our seconds against its seconds and
checks that the two wrote the same table: a change that must not slow the runs down shows it
there.

The rows NAME_OP, NAME_DC and NAME_AC are the analyses without time: the operating point (.OP),
the DC sweep (.DC) and the frequency response (.AC) against ngspice's op, dc and ac of the same
circuit; their points are the sweep's points (the frequencies for AC), their table NAME_op.tab,
NAME_dc.tab or NAME_ac.tab, their fill is not counted (fill_count counts a transient's), and
their target, in either mode, is ANALYSIS_RATIO_TARGET.

Standard library only; the runs happen in a temporary folder, so nothing is written beside the
netlists.
"""

import argparse
import concurrent.futures
import glob
import hashlib
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import class_report_bench

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CIRCUITS = os.path.join(SOURCE, "bench", "circuits")

# The targets of the performance work: our whole run against ngspice's, in the default (exact)
# mode where the plain elimination's fill is not dense and where it is, and in sparse mode.
RATIO_TARGET = 0.35
DENSE_RATIO_TARGET = 0.7
SPARSE_RATIO_TARGET = 0.25
# The analyses without time (operating point, DC sweep, frequency response), in either mode.
ANALYSIS_RATIO_TARGET = 0.5
# The thread counts timed beside the default on the rows whose eliminations go dense (the
# exact mode's --threads), and the share of dense eliminations that makes a row one of them.
THREAD_COUNTS = (2, 4)
DENSE_SOLVES_SHARE = 0.5
# A fill is dense from this share of the dense count (n-1)·n·(n+1)/2 on: the updates of the plain
# elimination of a system with no zero entry.
DENSE_SHARE = 0.25
RSS_TARGET_MB = 10.0
SOLVER_TARGETS = {"rc_ladder": 20.0, "cmos_chain": 5.0}  # fast solver against the reference

# Repeats of the timed runs: medians of 5, of 3 where one round of a row (each program once)
# takes longer than SLOW_ROUND_S, so that the whole bench stays within about half an hour.
REPEATS, SLOW_REPEATS, SLOW_ROUND_S = 5, 3, 10.0
# The fill is counted on every S-th system of a whole run, S a prime (so that it does not keep
# step with a number of Newton iterations per point) near the run's systems over FILL_SAMPLE.
FILL_SAMPLE = 1000


def build(folder):
    """Configures folder as the release preset of CMakePresets.json, then builds it."""
    subprocess.run(["cmake", "-S", SOURCE, "--preset", "release", "-B", folder], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "-j", str(os.cpu_count() or 2)], check=True)


def timed(command, cwd, output=None):
    """Runs command under GNU time; returns (wall-clock seconds, exit status, peak resident
    memory in MB). The memory is GNU time's report of its child, the command alone: the
    resource usage of a child of this interpreter would count the interpreter's own pages,
    which the child has until it replaces itself with the command."""
    sink = open(output, "wb") if output else subprocess.DEVNULL
    fd, report = tempfile.mkstemp(prefix="tranzel-bench-time-")
    os.close(fd)
    try:
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command, cwd=cwd,
                                stdout=sink, stderr=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
        with open(report) as f:
            kilobytes = int(f.read().split()[-1])
    finally:
        if output:
            sink.close()
        os.remove(report)
    return seconds, status, kilobytes / 1024.0


# The analyses without time, by the suffix of their rows, and the suffix of the table they write.
ANALYSIS_TABLES = {"op": "_op", "dc": "_dc", "ac": "_ac"}


def table_of(case):
    """The table a case's run writes: NAME_METHOD.tab, or NAME_op_op.tab, NAME_dc_dc.tab and
    NAME_ac_ac.tab."""
    return case + ANALYSIS_TABLES.get(case.rsplit("_", 1)[1], "") + ".tab"


def is_analysis(case):
    return case.rsplit("_", 1)[1] in ANALYSIS_TABLES


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def parse_log(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    result = {"ok": "Terminado com sucesso" in text}
    m = re.search(r"Total de passos: (\d+)\.", text)
    result["points"] = int(m.group(1)) + 1 if m else None
    m = re.search(r"Estatísticas: (\d+) pontos calculados, (\d+) iterações de Newton", text)
    result["iterations"] = int(m.group(2)) if m else None
    if m:
        result["points"] = int(m.group(1))
    m = re.search(r"Estatísticas do solver: (\d+) sistemas, (\d+) pelo plano gravado", text)
    result["replayed"] = int(m.group(2)) / int(m.group(1)) if m and int(m.group(1)) else None
    solves = int(m.group(1)) if m else 0
    m = re.search(r"Sistemas com os coeficientes do anterior: (\d+)", text)
    result["rhs_only"] = int(m.group(1)) / solves if m and solves else None
    m = re.search(r"Eliminação densa: (\d+) threads, (\d+) sistemas", text)
    result["threads"] = int(m.group(1)) if m else None
    result["dense_solves"] = int(m.group(2)) / solves if m and solves else None
    m = re.search(r"Randomizações: (\d+)", text)
    result["restarts"] = int(m.group(1)) if m else None
    m = re.search(r"O circuito tem \d+ nós, (\d+) variáveis", text)
    result["variables"] = int(m.group(1)) if m else None
    result["last"] = text.strip().splitlines()[-1] if text.strip() else ""
    return result


def batch_options(batch):
    """Whether tranzel-batch has --estatisticas, --solver and the sparse solver."""
    usage = subprocess.run([batch, "--help"], capture_output=True, text=True).stdout
    return "--estatisticas" in usage, "--solver" in usage, "esparso" in usage


def run_case(case, batch, work, repeat, statistics_option, sparse, baseline=None):
    """Times the case, our runs (and our sparse runs, and the baseline build's runs, each in a
    folder of its own, so that each writes its own table) interleaved with ngspice's; repeat
    None chooses 5 or 3 rounds."""
    stem = case
    ours_cmd = [batch] + (["--estatisticas"] if statistics_option else []) + [stem + ".net"]
    twin_cmd = ["ngspice", "-b", stem + ".cir"]
    sparse_work = os.path.join(work, "esparso")
    sparse_cmd = ours_cmd[:-1] + ["--solver", "esparso", stem + ".net"]
    if sparse:
        os.makedirs(sparse_work, exist_ok=True)
        shutil.copy(os.path.join(work, stem + ".net"), sparse_work)
    log = os.path.join(work, stem + ".log")
    sparse_log = os.path.join(sparse_work, stem + ".log")
    baseline_work = os.path.join(work, "baseline")
    if baseline:
        os.makedirs(baseline_work, exist_ok=True)
        shutil.copy(os.path.join(work, stem + ".net"), baseline_work)
    baseline_cmd = [baseline] + ours_cmd[1:] if baseline else None
    baseline_times = []
    # The thread counts of a row whose eliminations go dense, each in a folder of its own, from
    # the second round on (the first tells whether they go dense).
    thread_times = {t: [] for t in THREAD_COUNTS}
    thread_work = {t: os.path.join(work, f"threads{t}") for t in THREAD_COUNTS}
    timed_threads = False
    ours, theirs, rss, sparse_times, sparse_rss = [], [], [], [], []
    info, twin_points, twin_ok, sparse_ok = None, None, True, True
    rounds = repeat or REPEATS
    while len(ours) < rounds + (1 if timed_threads else 0):
        seconds, status, memory = timed(ours_cmd, work, log)
        ours.append(seconds)
        rss.append(memory)
        info = parse_log(log)
        info["ok"] = info["ok"] and status == 0
        round_seconds = seconds
        if timed_threads:
            for t in THREAD_COUNTS:
                cmd = [batch, "--threads", str(t), stem + ".net"]
                seconds, _, _ = timed(cmd, thread_work[t], os.path.join(thread_work[t], "log"))
                thread_times[t].append(seconds)
                round_seconds += seconds
        elif len(ours) == 1 and (info.get("dense_solves") or 0) >= DENSE_SOLVES_SHARE:
            timed_threads = True  # and one round more: the first had none of them
            for t in THREAD_COUNTS:
                os.makedirs(thread_work[t], exist_ok=True)
                shutil.copy(os.path.join(work, stem + ".net"), thread_work[t])
        if sparse:
            seconds, status, memory = timed(sparse_cmd, sparse_work, sparse_log)
            sparse_times.append(seconds)
            sparse_rss.append(memory)
            sparse_ok = sparse_ok and status == 0 and parse_log(sparse_log)["ok"]
            round_seconds += seconds
        if baseline:
            seconds, _, _ = timed(baseline_cmd, baseline_work,
                                  os.path.join(baseline_work, stem + ".log"))
            baseline_times.append(seconds)
            round_seconds += seconds
        seconds, status, _ = timed(twin_cmd, work)
        theirs.append(seconds)
        round_seconds += seconds
        data = os.path.join(work, stem + ".data")
        twin_ok = twin_ok and status == 0 and os.path.exists(data)
        if os.path.exists(data):
            with open(data, "rb") as f:
                twin_points = sum(1 for _ in f) - 1
            os.remove(data)
        if repeat is None and len(ours) == 1 and round_seconds > SLOW_ROUND_S:
            rounds = SLOW_REPEATS
    table = os.path.join(work, table_of(stem))
    info["table"] = digest(table) if os.path.exists(table) else None
    baseline_table = os.path.join(baseline_work, table_of(stem))
    baseline_digest = digest(baseline_table) if os.path.exists(baseline_table) else None
    thread_tables = {}
    for t in THREAD_COUNTS:
        path = os.path.join(thread_work[t], table_of(stem))
        thread_tables[t] = digest(path) if os.path.exists(path) else None
        if os.path.exists(path):
            os.remove(path)
    for path in (table, os.path.join(sparse_work, table_of(stem)), baseline_table):
        if os.path.exists(path):
            os.remove(path)
    return {
        "case": case,
        "repeats": rounds,
        "ours": statistics.median(ours),
        "theirs": statistics.median(theirs),
        "rss": max(rss),
        "sparse": statistics.median(sparse_times) if sparse else None,
        "sparse_rss": max(sparse_rss) if sparse else None,
        "sparse_ok": sparse_ok,
        "twin_points": twin_points,
        "twin_ok": twin_ok,
        "baseline": statistics.median(baseline_times) if baseline else None,
        "baseline_table": baseline_digest,
        "thread_times": {t: statistics.median(v) for t, v in thread_times.items() if v},
        "thread_tables": thread_tables if timed_threads else {},
        **info,
    }


def reference_digest(case, batch, work):
    folder = os.path.join(work, "reference", case)
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(CIRCUITS, case + ".net"), folder)
    log = os.path.join(folder, case + ".log")
    with open(log, "wb") as out:
        status = subprocess.run([batch, "--solver", "reference", case + ".net"], cwd=folder,
                                stdout=out).returncode
    table = os.path.join(folder, table_of(case))
    result = digest(table) if status == 0 and os.path.exists(table) else None
    shutil.rmtree(folder)
    return result


def prime_at_least(k):
    k = max(2, k)
    while any(k % d == 0 for d in range(2, int(k ** 0.5) + 1)):
        k += 1
    return k


def fill_count(case, tool, work, systems):
    """The plain elimination's nonzero updates per solve over a sample of the whole run's
    systems (bench/fill_count), with the dense count; None when the count failed."""
    folder = os.path.join(work, "fill", case)
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(CIRCUITS, case + ".net"), folder)
    stride = prime_at_least(systems // FILL_SAMPLE) if systems >= 2 * FILL_SAMPLE else 1
    out = subprocess.run([tool, "--stride", str(stride), case + ".net"], cwd=folder,
                         capture_output=True, text=True)
    shutil.rmtree(folder)
    m = re.search(r"counted (\d+) stride (\d+) nonzero updates per solve ([\d.]+) .*"
                  r"dense count (\d+)", out.stdout)
    if out.returncode != 0 or not m:
        print(f"  {case}: fill_count failed: {out.stderr.strip()}", file=sys.stderr)
        return None
    return {"counted": int(m.group(1)), "stride": int(m.group(2)),
            "updates": float(m.group(3)), "dense_count": int(m.group(4))}


def sparse_target(row):
    """The sparse mode's target: its own for the transient's rows; for the analyses without
    time, whose target is the default mode's, the same as the default mode's."""
    return ANALYSIS_RATIO_TARGET if is_analysis(row["case"]) else SPARSE_RATIO_TARGET


def exact_target(row):
    """The default mode's target for the row: the dense one where the fill is dense (the
    stricter one where the fill was not counted); the analyses' own for the analyses without
    time."""
    if is_analysis(row["case"]):
        return ANALYSIS_RATIO_TARGET
    fill = row.get("fill")
    dense = fill is not None and fill["updates"] >= DENSE_SHARE * fill["dense_count"]
    return DENSE_RATIO_TARGET if dense else RATIO_TARGET


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def ngspice_version():
    out = subprocess.run(["ngspice", "-v"], capture_output=True, text=True).stdout
    m = re.search(r"ngspice-(\S+)", out)
    return m.group(1) if m else "unknown"


def ratio(seconds, theirs):
    return seconds / theirs if theirs > 0 else float("inf")


def mark(value, target):
    return f"≤ {target:g}: {'met' if value <= target else 'MISSED'}"


def print_rows(rows, reference_checked, sparse):
    columns = ["circuit", "method", "variables", "points", "Newton iterations",
               "reference nonzero updates per solve", "dense fill", "µs per solve",
               "replayed solves", "right-hand side only", "threads", "Tranzel s"]
    columns += [f"{t} threads s" for t in THREAD_COUNTS]
    columns += ["ngspice s", "ratio", "target"]
    align = ["---", "---"] + ["---:"] * 4 + ["---"] + ["---:"] * (5 + len(THREAD_COUNTS))
    align += ["---:", "---:", "---"]
    if sparse:
        columns += ["esparso s", "esparso ratio", "esparso target"]
        align += ["---:", "---:", "---"]
    columns += ["Tranzel peak RSS MB"] + (["esparso peak RSS MB"] if sparse else [])
    columns += ["ngspice points", "same table with reference and at every thread count"]
    align += ["---:"] * (3 if sparse else 2) + ["---"]
    print("| " + " | ".join(columns) + " |")
    print("|" + "|".join(align) + "|")
    for r in rows:
        name, method = r["case"].rsplit("_", 1)
        same = "-"
        if reference_checked:
            same = "yes" if r["table"] and r["table"] == r.get("reference") else "NO"
        iterations = r["iterations"]
        fill = r.get("fill")
        updates, dense = "-", "-"
        if fill:
            share = fill["updates"] / fill["dense_count"]
            updates = f"{fill['updates']:.0f}"
            dense = f"{'yes' if share >= DENSE_SHARE else 'no'} ({100 * share:.0f} %)"
        per_solve = f"{1e6 * r['ours'] / iterations:.2f}" if iterations else "-"
        replayed = f"{100 * r['replayed']:.1f} %" if r.get("replayed") is not None else "-"
        rhs_only = f"{100 * r['rhs_only']:.1f} %" if r.get("rhs_only") is not None else "-"
        threads = r.get("threads") or "-"
        thread_cells = [f"{r['thread_times'][t]:.3f}" if t in r.get("thread_times", {}) else "-"
                        for t in THREAD_COUNTS]
        if r.get("thread_tables") and reference_checked:
            if any(d != r["table"] for d in r["thread_tables"].values()):
                same = "NO (threads)"
        status = "" if r["ok"] else " (FAILED: " + r["last"] + ")"
        twin = r["twin_points"] if r["twin_ok"] else "FAILED"
        ours_ratio = ratio(r["ours"], r["theirs"])
        cells = [name, method.upper(), r["variables"], r["points"],
                 iterations if iterations is not None else "-", updates, dense, per_solve,
                 replayed, rhs_only, threads, f"{r['ours']:.3f}"] + thread_cells
        cells += [f"{r['theirs']:.3f}", f"{ours_ratio:.3f}",
                  mark(ours_ratio, exact_target(r)) + ("" if fill else " (fill not counted)")]
        if sparse:
            sparse_ratio = ratio(r["sparse"], r["theirs"])
            cells += [f"{r['sparse']:.3f}" + ("" if r["sparse_ok"] else " (FAILED)"),
                      f"{sparse_ratio:.3f}", mark(sparse_ratio, sparse_target(r))]
        cells += [f"{r['rss']:.1f}"] + ([f"{r['sparse_rss']:.1f}"] if sparse else [])
        cells += [twin, same + status]
        print("| " + " | ".join(str(c) for c in cells) + " |")


def print_baseline(rows, baseline):
    """Our seconds against the baseline build's, round by round medians of the same rounds."""
    print()
    print(f"Against the baseline build {baseline}:")
    print()
    print("| circuit | method | Tranzel s | baseline s | ratio | same table as baseline |")
    print("|---|---|---:|---:|---:|---|")
    ratios = []
    for r in rows:
        name, method = r["case"].rsplit("_", 1)
        ratios.append(r["ours"] / r["baseline"])
        same = "yes" if r["table"] and r["table"] == r["baseline_table"] else "NO"
        print(f"| {name} | {method.upper()} | {r['ours']:.3f} | {r['baseline']:.3f} "
              f"| {ratios[-1]:.3f} | {same} |")
    if ratios:
        print()
        print(f"Median ratio {statistics.median(ratios):.3f}, from {min(ratios):.3f} to "
              f"{max(ratios):.3f}.")


def print_notes(rows, sparse):
    strides = sorted({r["fill"]["stride"] for r in rows if r.get("fill")})
    counts = {}
    for r in rows:
        counts.setdefault(r["repeats"], []).append(r["case"])
    repeats = "; ".join(f"{k} runs: " + (", ".join(v) if len(counts) > 1 else "every row")
                        for k, v in sorted(counts.items()))
    print()
    print("Seconds are wall-clock seconds of the whole run, table or data file written, the "
          f"median of the repeats ({repeats}). µs per solve: our whole run's seconds divided by "
          "its Newton iterations (the systems solved), so the assembly, the table and the start "
          "are in it. Replayed solves: the share of the solves that replayed a recorded "
          "elimination plan; right-hand side only: the share whose coefficients were the last "
          "system's, solved by the last elimination's operations on the right-hand side alone. "
          "Threads: the exact mode's default for the dense elimination; on the rows whose "
          f"eliminations go dense (at least {DENSE_SOLVES_SHARE:g} of the solves), the seconds "
          f"with --threads {' and '.join(str(t) for t in THREAD_COUNTS)} too, medians of the "
          "rounds after the first.")
    print("Reference nonzero updates per solve: the updates x −= f·y of the plain Gauss-Jordan "
          "elimination with both f and y nonzero, the mean over every S-th system of the whole "
          f"run (S a prime near the run's systems / {FILL_SAMPLE}, about {FILL_SAMPLE} systems; "
          f"S = {', '.join(str(s) for s in strides) or '-'} in these rows). Dense fill: that "
          f"mean is at least {DENSE_SHARE:g} of (n−1)·n·(n+1)/2, the updates of a system with no "
          "zero entry (the share in brackets).")
    print(f"Targets: the default (exact) mode at most {RATIO_TARGET:g} times ngspice's time where "
          f"the fill is not dense, {DENSE_RATIO_TARGET:g} where it is"
          + (f"; the sparse mode at most {SPARSE_RATIO_TARGET:g} times" if sparse else "")
          + f"; peak RSS at most {RSS_TARGET_MB:g} MB.")
    print("Circuits: NAME written as people write netlists (the sources first, then element by "
          "element, stage by stage); NAME_shuffleS its element lines shuffled with the seed S; "
          "NAME_present the CMOS circuits in the former order, every NMOS line, then every PMOS "
          "line, the sources last. Method OP: the operating point alone (.OP against ngspice's "
          "op); DC: the DC sweep (.DC against its dc), its points the sweep's, each from the one "
          "before; AC: the frequency response (.AC against its ac), its points the frequencies; "
          "their fill is not counted, and their target, in either mode, is "
          f"{ANALYSIS_RATIO_TARGET:g}.")


def run_micro(folder):
    binary = os.path.join(folder, "solver_bench")
    out = os.path.join(tempfile.mkdtemp(), "solver_bench.json")
    subprocess.run([binary, "--benchmark_out=" + out, "--benchmark_out_format=json"], check=True)
    with open(out) as f:
        results = json.load(f)["benchmarks"]
    shutil.rmtree(os.path.dirname(out))
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    times = {}
    for b in results:
        solver, system = b["name"].split("/", 1)
        times.setdefault(system, {})[solver] = b["real_time"] * scale[b.get("time_unit", "ns")]
    print()
    print("| system | reference µs | fast µs | speedup | target |")
    print("|---|---:|---:|---:|---|")
    missed = []
    for system, t in times.items():
        if "reference" not in t or "fast" not in t:
            continue
        speedup = t["reference"] / t["fast"]
        target = SOLVER_TARGETS.get(system.split(" ")[0])
        mark = ""
        if target:
            met = speedup >= target
            mark = f"≥ {target:g}: {'met' if met else 'MISSED'}"
            if not met:
                missed.append(system)
        print(f"| {system} | {t['reference']:.2f} | {t['fast']:.2f} "
              f"| {speedup:.1f} | {mark} |")
    return missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repeat", type=int, default=None,
                        help=f"runs per case (default {REPEATS}, {SLOW_REPEATS} where one round "
                             f"takes over {SLOW_ROUND_S:g} s)")
    parser.add_argument("--only", action="append", default=[],
                        help="run only the cases whose name contains TEXT")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--no-reference", action="store_true",
                        help="skip the full runs with the reference solver")
    parser.add_argument("--no-fill", action="store_true",
                        help="skip the count of the plain elimination's nonzero updates")
    parser.add_argument("--no-micro", action="store_true", help="skip the microbenchmarks")
    parser.add_argument("--baseline", metavar="FOLDER",
                        help="time the tranzel-batch of this other build too, beside ours")
    parser.add_argument("--no-class-report", action="store_true",
                        help="skip the class report's rows (bench/class_report_bench.py)")
    args = parser.parse_args()

    if not args.no_build:
        build(args.build)
    batch = os.path.join(args.build, "tranzel-batch")
    statistics_option, solver_option, sparse = batch_options(batch)
    baseline = os.path.join(args.baseline, "tranzel-batch") if args.baseline else None
    counter = os.path.join(args.build, "fill_count")
    count_fill = not args.no_fill and os.path.exists(counter)

    cases = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(CIRCUITS, "*.net")))
    if args.only:
        cases = [c for c in cases if any(o in c for o in args.only)]
    work = tempfile.mkdtemp(prefix="tranzel-bench-")
    try:
        for case in cases:
            shutil.copy(os.path.join(CIRCUITS, case + ".net"), work)
            shutil.copy(os.path.join(CIRCUITS, case + ".cir"), work)
        repeats = (f"median of {args.repeat} runs each" if args.repeat else
                   f"median of {REPEATS} runs each, {SLOW_REPEATS} where one round of a row "
                   f"takes over {SLOW_ROUND_S:g} s")
        print(f"Machine: {cpu_name()}, {os.cpu_count()} logical cores; ngspice {ngspice_version()}; "
              f"{repeats}, ours and ngspice's interleaved; wall-clock seconds of the whole run, "
              f"table or data file written.", flush=True)
        rows = []
        for case in cases:
            print(f"  {case} ...", file=sys.stderr, flush=True)
            rows.append(run_case(case, batch, work, args.repeat, statistics_option, sparse,
                                 baseline))
        reference_checked = solver_option and not args.no_reference
        if reference_checked or count_fill:
            print("  full runs with the reference solver and fill counts ...", file=sys.stderr,
                  flush=True)
            workers = max(1, (os.cpu_count() or 2) - 1)
            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                # The longest runs first, so that they do not end alone.
                order = sorted(rows, key=lambda r: -r["ours"])
                references, fills = {}, {}
                for row in order:
                    if reference_checked:
                        references[row["case"]] = pool.submit(reference_digest, row["case"],
                                                              batch, work)
                    if count_fill and row["iterations"] and not is_analysis(row["case"]):
                        fills[row["case"]] = pool.submit(fill_count, row["case"], counter, work,
                                                         row["iterations"])
                for row in rows:
                    if row["case"] in references:
                        row["reference"] = references[row["case"]].result()
                    if row["case"] in fills:
                        row["fill"] = fills[row["case"]].result()
        print()
        print_rows(rows, reference_checked, sparse)
        print_notes(rows, sparse)
        if baseline:
            print_baseline(rows, args.baseline)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    failures = []
    for r in rows:
        target = exact_target(r)
        if not r["ok"] or not r["twin_ok"]:
            failures.append(f"{r['case']}: run failed")
        elif r["ours"] > target * r["theirs"]:
            fill = "dense" if target == DENSE_RATIO_TARGET else (
                "not dense" if r.get("fill") else "not counted")
            failures.append(f"{r['case']}: default mode {ratio(r['ours'], r['theirs']):.3f} "
                            f"times ngspice, above its target {target:g} (fill {fill})")
        if r["rss"] > RSS_TARGET_MB:
            failures.append(f"{r['case']}: default mode peak RSS {r['rss']:.1f} MB, above "
                            f"{RSS_TARGET_MB:g} MB")
        if sparse and not r["sparse_ok"]:
            failures.append(f"{r['case']}: sparse run failed")
        elif sparse and r["twin_ok"] and r["sparse"] > sparse_target(r) * r["theirs"]:
            failures.append(f"{r['case']}: sparse mode {ratio(r['sparse'], r['theirs']):.3f} "
                            f"times ngspice, above its target {sparse_target(r):g}")
        if sparse and r["sparse_rss"] > RSS_TARGET_MB:
            failures.append(f"{r['case']}: sparse mode peak RSS {r['sparse_rss']:.1f} MB, above "
                            f"{RSS_TARGET_MB:g} MB")
        if reference_checked and (not r["table"] or r["table"] != r.get("reference")):
            failures.append(f"{r['case']}: table differs with the reference solver")
        for t, d in r.get("thread_tables", {}).items():
            if d != r["table"]:
                failures.append(f"{r['case']}: table differs with --threads {t}")
    # The tools below write to the same output as this interpreter, which may be buffering.
    sys.stdout.flush()
    if not args.no_micro:
        failures += [f"solver speedup on {s} below its target" for s in run_micro(args.build)]
    # The soak: many runs in one process, and the memory they leave behind. It measures its own
    # peak with getrusage, which a child of this interpreter inherits (see timed): GNU time
    # starts it from a process of its own size.
    print()
    print(subprocess.run(["/usr/bin/time", "-f", "", os.path.join(args.build, "tranzel-soak")],
                         capture_output=True, text=True).stdout, end="")
    print()
    # The class report: classes of students' netlists of the bench's size, the report against the
    # same runs alone.
    if not args.no_class_report:
        failures += class_report_bench.run_classes(batch)
        print()
    if failures:
        print("Targets missed:")
        for f in failures:
            print("  " + f)
    else:
        print(f"Every target met: each run in the default mode at most {RATIO_TARGET:g} times "
              f"ngspice's ({DENSE_RATIO_TARGET:g} where the fill is dense)"
              + (f", in sparse mode at most {SPARSE_RATIO_TARGET:g} times" if sparse else "")
              + f", peak RSS at most {RSS_TARGET_MB:g} MB"
              + ("" if args.no_micro else ", the fast solver at least " + " and ".join(
                  f"{v:g} times the reference on {k}" for k, v in SOLVER_TARGETS.items()))
              + (", every table identical with the reference solver." if reference_checked
                 else "."))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
