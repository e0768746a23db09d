#!/usr/bin/env python3
"""Runs bench_softfloat and prints one row per operation: nanoseconds per
call for this library (its out-of-line operation and, where there are such,
its inline entry point, the operation on unpacked operands, the division
by a prepared divisor, the exact product of widened binary32 values and
the sums of such products, and the same on the fixed integer grid), for
the compiler runtime's soft-float routine and for the FPU.

    tools/softfloat_bench_table.py BUILD_DIR/bench/bench_softfloat [benchmark args...]

For steadier figures add --benchmark_repetitions=5: the table then shows the
medians.
"""
import json
import subprocess
import sys


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 else 2
    command = [sys.argv[1], "--benchmark_format=json", *sys.argv[2:]]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)

    # With --benchmark_repetitions the medians stand for each benchmark.
    runs = report["benchmarks"]
    medians = [r for r in runs if r.get("aggregate_name") == "median"]
    if medians:
        runs = medians
    times = {}
    order = []
    for run in runs:
        operation, variant = run["run_name"].split("/")[:2] if "run_name" in run else run["name"].split("/")[:2]
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
        if operation not in times:
            times[operation] = {}
            order.append(operation)
        times[operation][variant] = run["cpu_time"] * scale

    def cell(value):
        return f"{value:9.2f}" if value is not None else f"{'-':>9}"

    variants = ("ours", "inline", "unpacked", "by_recip", "exact", "grid", "crt", "hard")
    print(f"{'operation':<14} " + " ".join(f"{v:>9}" for v in variants) + "   (ns per call)")
    for operation in order:
        t = times[operation]
        cells = " ".join(cell(t.get(v)) for v in variants)
        print(f"{operation:<14} {cells}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
