#!/usr/bin/env python3
"""Long headless runs of both programs with random keys and every kind of
airplane: each run ends with status 0 and nothing on standard error (so no
sanitizer report), its peak memory does not grow after start-up (memory
flat), a traced sample run has a finite attitude frame on
every line, and both programs write identical traces.

Usage: soak_programs.py FRAMES PROGRAM OTHER_PROGRAM
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from random_flights import AIRPLANES, airplane_text, key_script  # noqa: E402

TRACED_FRAMES = 5000
# A few pages of slack: the first frames touch the last untouched pages of
# the pictures and the code.
RSS_SLACK_KB = 256
# A shorter run may still be reading its input at the quarter mark.
MIN_SECONDS_FOR_GROWTH = 2.0


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def high_water_kb(pid):
    """The process's peak resident memory so far (VmHWM), or None."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run(program, args):
    """Runs to the end, sampling the process's peak memory while it runs.
    Returns (status, stderr, samples): samples are (seconds, VmHWM KB)."""
    with tempfile.TemporaryFile() as err:
        child = subprocess.Popen([program] + args, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=err)
        start = time.monotonic()
        samples = []
        while child.poll() is None:
            kb = high_water_kb(child.pid)
            if kb is not None and child.poll() is None:
                samples.append((time.monotonic() - start, kb))
            time.sleep(0.02)
        err.seek(0)
        return child.returncode, err.read(), samples


def growth_kb(samples):
    """How much the peak grew from a quarter of the run to nine tenths: the
    start-up, which reads the whole input, is over by the first in a run of
    some seconds, and the exit, whose clean-up code of the libraries pages in
    as the process ends, has not begun by the second.  None when the run was
    too short to tell."""
    if len(samples) < 4 or samples[-1][0] < MIN_SECONDS_FOR_GROWTH:
        return None
    quarter, nine_tenths = samples[-1][0] / 4, samples[-1][0] * 0.9
    early = next(kb for seconds, kb in samples if seconds >= quarter)
    late = [kb for seconds, kb in samples if seconds <= nine_tenths][-1]
    return late - early


def finite_attitude(line):
    state = json.loads(line)
    return all(math.isfinite(float.fromhex(c) if c not in ("nan", "inf", "-inf") else math.nan)
               for axis in state["aFlyer"] for c in axis)


def built_with_asan(program):
    """AddressSanitizer holds freed blocks back in a quarantine of its own, so
    such a program's peak memory grows by design; it checks the heap itself."""
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def soak(frames, programs, tmp):
    script = os.path.join(tmp, "keys.txt")
    with open(script, "w") as f:
        f.write(key_script(frames, seed=1))
    for name, values in AIRPLANES.items():
        airplane = os.path.join(tmp, name + ".txt")
        with open(airplane, "w") as f:
            f.write(airplane_text(values))
        traces = []
        for program in programs:
            label = f"{os.path.basename(program)} {name}"
            common = ["--headless", "--input", script]
            status, err, samples = run(program, common + ["--frames", str(frames), airplane])
            check(status == 0 and err == b"", f"{label}: status {status}: {err[-2000:]!r}")
            growth = None if built_with_asan(program) else growth_kb(samples)
            peak = samples[-1][1] if samples else None
            check(growth is None or growth <= RSS_SLACK_KB,
                  f"{label}: peak memory grew by {growth} KB during the frames")
            trace = os.path.join(tmp, f"{name}.{len(traces)}.json")
            status, err, _ = run(program, common + ["--frames", str(TRACED_FRAMES), "--trace", trace,
                                                    airplane])
            check(status == 0 and err == b"", f"{label}: traced run status {status}: {err!r}")
            with open(trace) as f:
                lines = f.read().splitlines()
            check(len(lines) == TRACED_FRAMES, f"{label}: {len(lines)} trace lines")
            for number, line in enumerate(lines):
                check(finite_attitude(line), f"{label}: aFlyer not finite in frame {number}")
            traces.append(lines)
            os.unlink(trace)
            print(f"{label}: {frames} frames, peak {peak} KB, growth {growth} KB")
        for number, (a, b) in enumerate(zip(*traces)):
            check(a == b, f"{name}: the programs differ in frame {number}:\n{a}\n{b}")


def main():
    frames, programs = int(sys.argv[1]), sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="wingsim-soak-") as tmp:
        try:
            soak(frames, programs, tmp)
        except AssertionError as failure:
            print(f"FAILED: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
