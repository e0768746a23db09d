#!/usr/bin/env python3
"""Runs benchmark programs in turn, round after round, and prints each
benchmark's median per program and as a multiple of the first benchmark
named (the yardstick, e.g. one page clear), so that builds are compared side
by side in one run on a shared machine:

    tools/bench_side_by_side.py ROUNDS FILTER YARDSTICK PROGRAM...

FILTER is a --benchmark_filter regular expression that must match YARDSTICK.
"""
import json
import statistics
import subprocess
import sys


def main():
    if len(sys.argv) < 5 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 and sys.argv[1] in ("-h", "--help") else 2
    rounds, pattern, yardstick, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
    times = {program: {} for program in programs}
    order = []
    for _ in range(rounds):
        for program in programs:
            out = subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                                  "--benchmark_min_time=0.2"],
                                 check=True, capture_output=True, text=True).stdout
            for run in json.loads(out)["benchmarks"]:
                scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
                times[program].setdefault(run["name"], []).append(run["real_time"] * scale)
                if run["name"] not in order:
                    order.append(run["name"])
    print(f"{rounds} rounds, medians (ns, and in units of {yardstick} of the same program)")
    for program in programs:
        print(program)
        unit = statistics.median(times[program][yardstick])
        for name in order:
            if name not in times[program]:
                continue
            median = statistics.median(times[program][name])
            print(f"  {name:<28} {median:10.1f} ns {median / unit:9.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
