#!/usr/bin/env python3
"""--capture as a user runs it: pictures a second and bytes a picture for
2,000 pictures of two flights (the first flight of examples/, then the
example autopilot's circuit), for each program given, run in turn for some
rounds so that the machine's load falls on all of them alike (medians).

    bench/capture_files_bench.py ROUNDS PROGRAM [PROGRAM...]

The circuit is recorded once, with the first program's autopilot run.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
AIRPLANE = os.path.join(ROOT, "data", "default.air")
FIRST_FLIGHT = os.path.join(ROOT, "examples", "first-flight.txt")
CIRCUIT = os.path.join(ROOT, "examples", "autopilot", "circuit.py")
PICTURES = 2000


def record_circuit(program: str, folder: str) -> str:
    keys = os.path.join(folder, "circuit.keys")
    subprocess.run([program, "--headless", "--autopilot", f"python3 {CIRCUIT}", "--record", keys, AIRPLANE],
                   check=True, capture_output=True)
    return keys


def capture(program: str, folder: str, script: str, frames: int) -> tuple[float, int, int]:
    """Seconds, bytes and pictures of one --capture run (the intro's picture left out)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.mkdir(folder)
    start = time.monotonic()
    subprocess.run([program, "--headless", "--input", script, "--frames", str(frames), "--capture", folder,
                    AIRPLANE], check=True, capture_output=True)
    seconds = time.monotonic() - start
    frames_written = [name for name in os.listdir(folder) if name.startswith("frame-")]
    size = sum(os.path.getsize(os.path.join(folder, name)) for name in frames_written)
    return seconds, size, len(frames_written)


def main() -> int:
    rounds, programs = int(sys.argv[1]), sys.argv[2:]
    with tempfile.TemporaryDirectory() as tmp:
        circuit = record_circuit(programs[0], tmp)
        runs: dict[str, list[tuple[float, int, int]]] = {program: [] for program in programs}
        for _ in range(rounds):
            for program in programs:
                folder = os.path.join(tmp, "capture")
                first = capture(program, folder, FIRST_FLIGHT, 100000)
                rest = capture(program, folder, circuit, PICTURES - first[2])
                runs[program].append(tuple(a + b for a, b in zip(first, rest)))
        for program in programs:
            seconds = statistics.median(run[0] for run in runs[program])
            size, pictures = runs[program][0][1], runs[program][0][2]
            print(f"{pictures / seconds:8.0f} pictures/s  {size / pictures:7.1f} bytes/picture  "
                  f"{size:9d} bytes  {program}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
