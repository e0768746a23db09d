#!/usr/bin/env python3
"""Recordings that know their airplane: --record starts with comment lines
naming the program and the airplane's values; --input and --replay of a
recording flown with another airplane say so and fly on.

Usage: recording_tests.py CASE PROGRAM (see program_runner.py)
"""
import os
import shutil
import sys
import time

import program_runner
from program_runner import (SKIP, check, errors_of, open_window, read_lines, run, start_xvfb, window_env,
                            write, xdotool)

CASE_SET = program_runner.CaseSet()
case, alone = CASE_SET.case, CASE_SET.alone

KEYS = "0 x\n1 s\n40 2222\n70 4\n120 q\n"
BUILT_IN = ("# airplane thrust 0x1.47ae147ae147bp-8 drag 0x1.47ae147ae147bp-7 lift 0x1.0624dd2f1a9fcp-10 "
            "gravity 0x1.47ae147ae147bp-7 aileron 0x1.999999999999ap-3 elevator 0x1.999999999999ap-4 "
            "zoom 0x1p+8")
# The built-in airplane with more thrust and twice the zoom.
OTHER = "0.006\n0.01\n0.001\n0.01\n0.2\n0.1\n512\n"
DIFFERENCE = "thrust 0x1.47ae147ae147bp-8 here 0x1.89374bc6a7efap-8, zoom 0x1p+8 here 0x1p+9"


def record_with_the_built_in_airplane(program, tmp):
    record = os.path.join(tmp, "flight.keys")
    result = run(program, ["--headless", "--input", write(tmp, "keys.txt", KEYS), "--record", record],
                 stdin=b"y")
    check(result.returncode == 0, f"recording: status {result.returncode}: {result.stderr!r}")
    return record


@case
def a_recording_names_its_airplane(program, tmp):
    name = os.path.basename(program)
    record = record_with_the_built_in_airplane(program, tmp)
    lines = read_lines(record)
    check(lines[0].startswith(f"# recorded by {name} ") and lines[1] == BUILT_IN, f"header {lines[:2]}")
    other = write(tmp, "other.air", OTHER)
    expected, trace = os.path.join(tmp, "expected.jsonl"), os.path.join(tmp, "trace.jsonl")
    result = run(program, ["--headless", "--input", write(tmp, "keys.txt", KEYS), "--trace", expected, other])
    check(result.returncode == 0, f"keys with the other airplane: status {result.returncode}")
    old = write(tmp, "old.keys", KEYS)  # as recordings were before they had a header
    for recording, airplane, stdin, message in [
        (record, [other], b"", f"{name}: {record}: recorded with another airplane: {DIFFERENCE}\n"),
        (record, [], b"y", ""),
        (old, [other], b"", ""),
    ]:
        result = run(program, ["--headless", "--input", recording, "--trace", trace] + airplane, stdin=stdin)
        what = f"{os.path.basename(recording)} with {airplane or 'the built-in airplane'}"
        check(result.returncode == 0, f"{what}: status {result.returncode}")
        check(result.stderr.decode() == message, f"{what}: {result.stderr!r}")
        if airplane:  # it flies on, with the airplane it was given
            check(read_lines(trace) == read_lines(expected), f"{what}: another flight")


@case
@alone
def a_replay_with_another_airplane_says_so_in_its_title(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    name = os.path.basename(program)
    record = record_with_the_built_in_airplane(program, tmp)
    server, number = start_xvfb()
    try:
        env = window_env(number)
        # By class: xdotool does not match a name outside Latin-1.
        child, window = open_window(program, env, ["--replay", record, write(tmp, "other.air", OTHER)],
                                    search=("--class", f"^{name}$"))
        deadline = time.monotonic() + 20
        title = ""
        while "another airplane" not in title and time.monotonic() < deadline:
            title = xdotool(env, "getwindowname", window).stdout.decode("utf-8", "replace").strip()
            time.sleep(0.05)
        check(title.endswith(" \u2014 another airplane"), f"the title is {title!r}")
        xdotool(env, "key", "--window", window, "q")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}")
        errors = errors_of(child).decode()
        check(f"{name}: {record}: recorded with another airplane: {DIFFERENCE}\n" in errors, f"{errors!r}")
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(program_runner.main(CASE_SET))
