#!/usr/bin/env python3
"""make bench: a Release build in build/release, then every benchmark circuit of bench/circuits
through tranzel-batch and through ngspice, side by side in the same run, then the solver
microbenchmarks.

For every circuit and method one row: the time points we compute, our Newton iterations (solves
of the system, from tranzel-batch --estatisticas), our wall-clock seconds and ngspice's (each
the median of --repeat runs, ours and ngspice's interleaved), their ratio, our peak resident
memory, and whether the whole table is byte for byte the same with the reference solver
(tranzel-batch --solver reference, run after the timings, several at a time). Then the same
circuits in sparse mode (--solver esparso): seconds against the exact solver's, peak memory and
KLU's work.

    python3 bench/run_bench.py [--repeat N] [--only TEXT]... [--no-build] [--no-reference]
                               [--no-micro] [--no-sparse] [--build FOLDER]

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

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CIRCUITS = os.path.join(SOURCE, "bench", "circuits")

# The targets of the performance work.
RATIO_TARGET = 0.5  # our whole run against ngspice's
RSS_TARGET_MB = 10.0
SOLVER_TARGETS = {"rc_ladder": 20.0, "cmos_chain": 5.0}  # fast solver against the reference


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
    m = re.search(r"Randomizações: (\d+)", text)
    result["restarts"] = int(m.group(1)) if m else None
    m = re.search(r"O circuito tem \d+ nós, (\d+) variáveis", text)
    result["variables"] = int(m.group(1)) if m else None
    result["last"] = text.strip().splitlines()[-1] if text.strip() else ""
    return result


def batch_usage(batch):
    return subprocess.run([batch, "--help"], capture_output=True, text=True).stdout


def batch_options(batch):
    usage = batch_usage(batch)
    return "--estatisticas" in usage, "--solver" in usage


def run_case(case, batch, work, repeat, statistics_option):
    stem = case
    ours_cmd = [batch] + (["--estatisticas"] if statistics_option else []) + [stem + ".net"]
    twin_cmd = ["ngspice", "-b", stem + ".cir"]
    log = os.path.join(work, stem + ".log")
    ours, theirs, rss = [], [], []
    info, twin_points, twin_ok = None, None, True
    for _ in range(repeat):
        seconds, status, memory = timed(ours_cmd, work, log)
        ours.append(seconds)
        rss.append(memory)
        info = parse_log(log)
        info["ok"] = info["ok"] and status == 0
        seconds, status, _ = timed(twin_cmd, work)
        theirs.append(seconds)
        data = os.path.join(work, stem + ".data")
        twin_ok = twin_ok and status == 0 and os.path.exists(data)
        if os.path.exists(data):
            with open(data, "rb") as f:
                twin_points = sum(1 for _ in f) - 1
            os.remove(data)
    table = os.path.join(work, stem + ".tab")
    info["table"] = digest(table) if os.path.exists(table) else None
    if os.path.exists(table):
        os.remove(table)
    return {
        "case": case,
        "ours": statistics.median(ours),
        "theirs": statistics.median(theirs),
        "rss": max(rss),
        "twin_points": twin_points,
        "twin_ok": twin_ok,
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
    table = os.path.join(folder, case + ".tab")
    result = digest(table) if status == 0 and os.path.exists(table) else None
    shutil.rmtree(folder)
    return result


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


def run_sparse(case, batch, work, repeat):
    """The case in sparse mode (tranzel-batch --solver esparso): the median seconds, the peak
    memory and KLU's work, as --estatisticas counts it."""
    log = os.path.join(work, case + ".sparse.log")
    command = [batch, "--solver", "esparso", "--estatisticas", case + ".net"]
    seconds, rss, ok = [], [], True
    for _ in range(repeat):
        elapsed, status, memory = timed(command, work, log)
        seconds.append(elapsed)
        rss.append(memory)
        ok = ok and status == 0
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    m = re.search(r"(\d+) análises, (\d+) fatorações, \d+ refatorações, (\d+) pela", text)
    return {"seconds": statistics.median(seconds), "rss": max(rss),
            "ok": ok and "Terminado com sucesso" in text,
            "work": m.groups() if m else ("?", "?", "?")}


def print_sparse_rows(rows):
    print()
    print("| circuit | method | exact s | sparse s | sparse/exact | sparse peak RSS MB "
          "| KLU analyses | factorisations | by the reference |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        name, method = r["case"].rsplit("_", 1)
        s = r["sparse"]
        analyses, factorisations, reference = s["work"]
        status = "" if s["ok"] else " (run failed)"
        print(f"| {name} | {method.upper()} | {r['ours']:.3f} | {s['seconds']:.3f} "
              f"| {s['seconds'] / r['ours']:.2f} | {s['rss']:.1f} | {analyses} "
              f"| {factorisations} | {reference}{status} |")


def print_rows(rows, reference_checked):
    print("| circuit | method | variables | points | Newton iterations | Tranzel s | ngspice s "
          "| ratio | Tranzel peak RSS MB | ngspice points | same table with reference |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for r in rows:
        name, method = r["case"].rsplit("_", 1)
        ratio = r["ours"] / r["theirs"] if r["theirs"] > 0 else float("inf")
        same = "-"
        if reference_checked:
            same = "yes" if r["table"] and r["table"] == r.get("reference") else "NO"
        iterations = r["iterations"] if r["iterations"] is not None else "-"
        status = "" if r["ok"] else " (FAILED: " + r["last"] + ")"
        twin = r["twin_points"] if r["twin_ok"] else "FAILED"
        print(f"| {name} | {method.upper()} | {r['variables']} | {r['points']} | {iterations} "
              f"| {r['ours']:.3f} | {r['theirs']:.3f} | {ratio:.3f} | {r['rss']:.1f} | {twin} "
              f"| {same}{status} |")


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
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--only", action="append", default=[],
                        help="run only the cases whose name contains TEXT")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--no-reference", action="store_true",
                        help="skip the full runs with the reference solver")
    parser.add_argument("--no-micro", action="store_true", help="skip the microbenchmarks")
    parser.add_argument("--no-sparse", action="store_true",
                        help="skip the runs in sparse mode (--solver esparso)")
    args = parser.parse_args()

    if not args.no_build:
        build(args.build)
    batch = os.path.join(args.build, "tranzel-batch")
    statistics_option, solver_option = batch_options(batch)

    cases = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(CIRCUITS, "*.net")))
    if args.only:
        cases = [c for c in cases if any(o in c for o in args.only)]
    work = tempfile.mkdtemp(prefix="tranzel-bench-")
    try:
        for case in cases:
            shutil.copy(os.path.join(CIRCUITS, case + ".net"), work)
            shutil.copy(os.path.join(CIRCUITS, case + ".cir"), work)
        print(f"Machine: {cpu_name()}, {os.cpu_count()} logical cores; ngspice {ngspice_version()}; "
              f"median of {args.repeat} runs each, ours and ngspice's interleaved; wall-clock "
              f"seconds of the whole run, table or data file written.", flush=True)
        rows = []
        for case in cases:
            print(f"  {case} ...", file=sys.stderr, flush=True)
            rows.append(run_case(case, batch, work, args.repeat, statistics_option))
        reference_checked = solver_option and not args.no_reference
        if reference_checked:
            print("  full runs with the reference solver ...", file=sys.stderr, flush=True)
            workers = max(1, (os.cpu_count() or 2) - 1)
            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                digests = pool.map(lambda c: reference_digest(c, batch, work), cases)
                for row, d in zip(rows, digests):
                    row["reference"] = d
        print()
        print_rows(rows, reference_checked)
        sparse_checked = not args.no_sparse and "esparso" in batch_usage(batch)
        if sparse_checked:
            print("  runs in sparse mode ...", file=sys.stderr, flush=True)
            for row in rows:
                row["sparse"] = run_sparse(row["case"], batch, work, args.repeat)
            print_sparse_rows(rows)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    failures = []
    for r in rows:
        if not r["ok"] or not r["twin_ok"]:
            failures.append(f"{r['case']}: run failed")
        elif r["ours"] > RATIO_TARGET * r["theirs"]:
            failures.append(f"{r['case']}: ratio {r['ours'] / r['theirs']:.3f} above "
                            f"{RATIO_TARGET}")
        if r["rss"] > RSS_TARGET_MB:
            failures.append(f"{r['case']}: peak RSS {r['rss']:.1f} MB above {RSS_TARGET_MB} MB")
        if reference_checked and (not r["table"] or r["table"] != r.get("reference")):
            failures.append(f"{r['case']}: table differs with the reference solver")
        if "sparse" in r and not r["sparse"]["ok"]:
            failures.append(f"{r['case']}: sparse-mode run failed")
        if "sparse" in r and r["sparse"]["rss"] > RSS_TARGET_MB:
            failures.append(f"{r['case']}: sparse-mode peak RSS {r['sparse']['rss']:.1f} MB "
                            f"above {RSS_TARGET_MB} MB")
    if not args.no_micro:
        failures += [f"solver speedup on {s} below its target" for s in run_micro(args.build)]
    # The soak: many runs in one process, and the memory they leave behind. It measures its own
    # peak with getrusage, which a child of this interpreter inherits (see timed): GNU time
    # starts it from a process of its own size.
    print()
    print(subprocess.run(["/usr/bin/time", "-f", "", os.path.join(args.build, "tranzel-soak")],
                         capture_output=True, text=True).stdout, end="")
    print()
    if failures:
        print("Targets missed:")
        for f in failures:
            print("  " + f)
    else:
        print(f"Every target met: each run at most {RATIO_TARGET} times ngspice's, peak RSS at "
              f"most {RSS_TARGET_MB:g} MB, the fast solver at least "
              + " and ".join(f"{v:g} times the reference on {k}"
                             for k, v in SOLVER_TARGETS.items())
              + (", every table identical with the reference solver." if reference_checked
                 else "."))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
