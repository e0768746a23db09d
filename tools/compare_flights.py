#!/usr/bin/env python3
"""Long random headless flights of several builds of the programs, over every
airplane of the soak test: the traces and the status lines (--status) must
be byte-identical.  For checking
that a change moved no bit, e.g. the reference build against a new one:

    tools/compare_flights.py FRAMES SEED PROGRAM...

Every program flies the same keys and control moves (random, from SEED)
with the same airplane; each trace and status file is compared with the
first program's byte for byte.  Prints one line per airplane and ends with status 1 at the
first difference.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

from random_flights import AIRPLANES, airplane_text, script_with_controls


def main():
    if len(sys.argv) < 4 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 and sys.argv[1] in ("-h", "--help") else 2
    frames, seed, programs = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    with tempfile.TemporaryDirectory(prefix="wingsim-compare-") as tmp:
        for index, (name, values) in enumerate(AIRPLANES.items()):
            airplane = os.path.join(tmp, name + ".txt")
            with open(airplane, "w") as f:
                f.write(airplane_text(values))
            script = os.path.join(tmp, "keys.txt")
            with open(script, "w") as f:
                f.write(script_with_controls(frames, seed * 1000 + index))
            traces, statuses = [], []
            for number, program in enumerate(programs):
                trace = os.path.join(tmp, f"trace{number}.json")
                status = os.path.join(tmp, f"status{number}.txt")
                result = subprocess.run([program, "--headless", "--frames", str(frames), "--input",
                                         script, "--trace", trace, "--status", status, airplane],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
                if result.returncode != 0:
                    print(f"FAILED: {program} {name}: status {result.returncode}: "
                          f"{result.stderr[-500:]!r}")
                    return 1
                traces.append(trace)
                statuses.append(status)
            size, status_size = os.path.getsize(traces[0]), os.path.getsize(statuses[0])
            for program, trace, status in zip(programs[1:], traces[1:], statuses[1:]):
                for what, first, other in (("trace", traces[0], trace), ("status", statuses[0], status)):
                    if not filecmp.cmp(first, other, shallow=False):
                        print(f"FAILED: {name}: {program}'s {what} differs from {programs[0]}'s")
                        return 1
            for written in traces + statuses:
                os.unlink(written)
            print(f"{name}: {frames} frames, {len(programs)} traces of {size} bytes and status files "
                  f"of {status_size} bytes identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
