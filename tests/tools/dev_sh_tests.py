#!/usr/bin/env python3
"""Checks the argument handling of ./dev.sh fly: the built-in airplane's
file is added exactly when no airplane file is named.

Usage: dev_sh_tests.py DEV_SH
"""
import subprocess
import sys

DEFAULT = ["--", "data/default.air"]

# (arguments given to ./dev.sh fly, arguments the program gets)
CASES = [
    ([], DEFAULT),
    (["examples/glider.air"], ["examples/glider.air"]),
    (["--fps", "60"], ["--fps", "60"] + DEFAULT),
    (["--fps=60"], ["--fps=60"] + DEFAULT),
    (["--fps", "60", "my.air"], ["--fps", "60", "my.air"]),
    (["--record", "my.keys"], ["--record", "my.keys"] + DEFAULT),
    (["--headless", "my.air", "--frames", "3"], ["--headless", "my.air", "--frames", "3"]),
    (["--replay", "a b.keys"], ["--replay", "a b.keys"] + DEFAULT),
    (["--autopilot", "python3 x.py"], ["--autopilot", "python3 x.py"] + DEFAULT),
    (["-"], ["-"]),
    (["--", "-odd.air"], ["--", "-odd.air"]),
    (["--"], ["--", "data/default.air"]),
    # An option without its value is left for the program to report, so it
    # never takes the added file (or "--") as its value.
    (["--record"], ["--record"]),
    (["--trace", "t.jsonl", "--input"], ["--trace", "t.jsonl", "--input"]),
]


def fly_arguments(dev_sh, arguments):
    script = 'source "$1"; shift; fly_arguments "$@"'
    result = subprocess.run(["bash", "-c", script, "bash", dev_sh] + arguments,
                            capture_output=True, check=True)
    return result.stdout.decode().split("\0")[:-1]


def main():
    dev_sh = sys.argv[1]
    failures = 0
    for given, expected in CASES:
        got = fly_arguments(dev_sh, given)
        if got != expected:
            print(f"FAILED {given}: {got}, expected {expected}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
