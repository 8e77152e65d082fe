#!/usr/bin/env python3
"""Many runs through the Python module against tussle-batch writing the same
CSV to a file: the module's call may take at most 10% longer.

Run by hand from the source tree after a build, e.g.

    PYTHONPATH=build/default/python python3 bench/python/runs_bench.py \\
        --batch build/default/batch/tussle-batch --cpus 0-3

Both sides run in processes of their own, pinned to the same CPUs with
taskset and given as many threads, in turns (batch, module, batch, ...), so
that a busy machine weighs on both alike; the medians of the repetitions are
compared: tussle-batch's whole process against the module's call, which
is what a session that has imported it waits for; the module's whole
process, the interpreter's start and imports included, is shown beside.
The load of the machine is printed before and after.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

MODULE = r"""
import sys, time
import tussle
runs, turns, seed, threads = (int(a) for a in sys.argv[1:5])
start = time.perf_counter()
frame = tussle.runs(runs, seed=seed, turns=turns, threads=threads)
took = time.perf_counter() - start
assert len(frame) == runs
print(took)
"""


def cpucount(cpus):
    count = 0
    for part in cpus.split(","):
        first, _, last = part.partition("-")
        count += int(last or first) - int(first) + 1
    return count


def batch(args, folder, threads):
    out = os.path.join(folder, "runs.csv")
    command = ["taskset", "-c", args.cpus, args.batch, "--runs", str(args.runs), "--turns", str(args.turns),
               "--seed", str(args.seed), "--threads", str(threads), "--output", out]
    start = time.perf_counter()
    subprocess.run(command, check=True)
    took = time.perf_counter() - start
    os.remove(out)
    return took


def module(args, threads):
    command = ["taskset", "-c", args.cpus, sys.executable, "-c", MODULE, str(args.runs), str(args.turns),
               str(args.seed), str(threads)]
    start = time.perf_counter()
    call = float(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    return call, time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--batch", required=True, help="tussle-batch of the same build")
    parser.add_argument("--cpus", default="0-3", help="CPUs for taskset -c (default 0-3)")
    parser.add_argument("--runs", type=int, default=10_000)
    parser.add_argument("--turns", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    threads = cpucount(args.cpus)

    print(f"load before: {os.getloadavg()}; {args.runs} runs of {args.turns} turns on CPUs {args.cpus}, "
          f"{threads} threads, {args.repetitions} repetitions")
    module(args, threads)  # libraries into the page cache
    batches, modules, processes = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(args.repetitions):
            batches.append(batch(args, folder, threads))
            call, process = module(args, threads)
            modules.append(call)
            processes.append(process)
    b, m, p = statistics.median(batches), statistics.median(modules), statistics.median(processes)
    print(f"tussle-batch --output FILE: median {b:.3f} s  ({', '.join(f'{t:.3f}' for t in batches)})")
    print(f"tussle.runs():              median {m:.3f} s  ({', '.join(f'{t:.3f}' for t in modules)})")
    # For comparison only: the interpreter's start and the imports of numpy and pandas too.
    print(f"python3 -c 'import tussle; tussle.runs(...)': median {p:.3f} s  ({', '.join(f'{t:.3f}' for t in processes)})")
    print(f"module / batch: {m / b:.3f} (at most 1.10 allowed)")
    print(f"load after: {os.getloadavg()}")
    return 0 if m <= 1.10 * b else 1


if __name__ == "__main__":
    sys.exit(main())
