#!/usr/bin/env python3
"""Figures of the files a flight is looked at with:

- the size of the animated GIF of a one-minute flight (--gif);
- the time tools/wingsim-plot takes on the trace of a ten-minute flight,
  with the picture and for the summary alone (the median of some runs).

    bench/flight_files_bench.py PROGRAM [RUNS]

PROGRAM is wingsim87 or wingsim; RUNS (default 5) the runs of the tool timed.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "wingsim-plot")
FPS = 30


def flight_script(minutes):
    """Take off, climb, turn, level off; a crash comes, and a reset each minute."""
    lines = ["0 x", "1 s"]
    for minute in range(minutes):
        start = minute * 60 * FPS
        lines += [f"{start + 150} 222", f"{start + 260} 8", f"{start + 400} 4", f"{start + 460} 5",
                  f"{start + 60 * FPS - 10} i", f"{start + 60 * FPS - 9} s"]
    return "\n".join(lines) + "\n"


def fly(program, folder, minutes, *outputs):
    script = os.path.join(folder, f"{minutes}min.txt")
    with open(script, "w") as file:
        file.write(flight_script(minutes))
    subprocess.run([program, "--headless", "--input", script, "--frames", str(minutes * 60 * FPS), *outputs],
                   input="y\n", capture_output=True, text=True, check=True)


def median_seconds(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, capture_output=True, check=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 else 2
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as folder:
        gif = os.path.join(folder, "1min.gif")
        fly(program, folder, 1, "--gif", gif)
        print(f"GIF of a one-minute flight ({60 * FPS} frames): {os.path.getsize(gif)} bytes")

        trace = os.path.join(folder, "10min.jsonl")
        fly(program, folder, 10, "--trace", trace)
        picture = os.path.join(folder, "10min.png")
        with_picture = median_seconds([TOOL, trace, "-o", picture], runs)
        summary_only = median_seconds([TOOL, trace], runs)
        print(f"wingsim-plot on a ten-minute trace ({10 * 60 * FPS} frames, median of {runs}): "
              f"{with_picture:.2f} s with the picture, {summary_only:.2f} s for the summary alone (goal: under 3 s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
