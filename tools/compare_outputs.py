#!/usr/bin/env python3
"""Runs two builds of a program through the same cases and compares every
byte they leave behind: exit status, standard output and error, and every
file written (trace, recording, screenshot, captures, GIF).  For checking
that a change moved nothing beside the traces compare_flights.py compares:

    tools/compare_outputs.py REFERENCE_PROGRAM NEW_PROGRAM [REFERENCE NEW]...

Each pair should be the same program (wingsim87 with wingsim87), as the
messages name the program.  Prints one line per case and ends with status 1
when anything differs.
"""
from __future__ import annotations

import filecmp
import os
import random
import subprocess
import sys
import tempfile
from pathlib import Path

FRAMES = 400
AIRPLANE = "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n"
TOO_LARGE = "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n1e999\n"


def key_script(frames: int, seed: int) -> str:
    """Random flight keys and device moves, the intro's key on frame 0."""
    rng = random.Random(seed)
    lines = ["0 x"]
    for frame in range(1, frames):
        if rng.random() < 0.2:
            lines.append(f"{frame} {''.join(rng.choice('4682 5azsx+-') for _ in range(3))}")
        if rng.random() < 0.05:
            control = rng.choice(["aileron", "elevator", "throttle"])
            lines.append(f"{frame}:{control} {rng.uniform(-1, 1):.6f}")
    return "\n".join(lines) + "\n"


# Each case: the files it starts with, its arguments, and its standard input.
CASES: dict[str, tuple[dict[str, str], list[str], bytes]] = {
    "all_outputs": (
        {"plane.txt": AIRPLANE, "keys.txt": key_script(FRAMES, 1)},
        ["--headless", "--frames", str(FRAMES), "--input", "keys.txt", "--trace", "trace.json",
         "--record", "rec.txt", "--gif", "flight.gif", "--screenshot", "end.png",
         "--capture", "cap", "plane.txt"], b""),
    "status_file": ({"plane.txt": AIRPLANE, "keys.txt": key_script(60, 2)},
                    ["--headless", "--frames", "60", "--input", "keys.txt", "--status", "st.txt",
                     "--trace", "t.json", "plane.txt"], b""),
    "script_runs_out": ({"plane.txt": AIRPLANE, "keys.txt": "0 x\n5 4\n"},
                        ["--headless", "--input", "keys.txt", "--record", "rec.txt", "plane.txt"],
                        b""),
    "bad_script": ({"plane.txt": AIRPLANE, "keys.txt": "0 x\n3 \\q\n2 4\n"},
                   ["--headless", "--input", "keys.txt", "plane.txt"], b""),
    "no_intro_key": ({"plane.txt": AIRPLANE, "keys.txt": "4 x\n"},
                     ["--headless", "--input", "keys.txt", "plane.txt"], b""),
    "bad_controls": ({"plane.txt": AIRPLANE, "keys.txt": "0 xq\n", "c.txt": "rudder axis 9\n"},
                     ["--headless", "--input", "keys.txt", "--controls", "c.txt", "plane.txt"],
                     b""),
    "same_file_twice": ({"plane.txt": AIRPLANE, "keys.txt": "0 xq\n"},
                        ["--headless", "--input", "keys.txt", "--trace", "t", "--record", "t",
                         "plane.txt"], b""),
    "number_too_large": ({"plane.txt": TOO_LARGE, "keys.txt": "0 xq\n"},
                         ["--headless", "--input", "keys.txt", "plane.txt"], b""),
    "missing_airplane_declined": ({"keys.txt": "0 xq\n"},
                                  ["--headless", "--input", "keys.txt", "none.txt"], b"n\n"),
    "missing_airplane_accepted": ({"keys.txt": "0 x\n9 q\n"},
                                  ["--headless", "--input", "keys.txt", "--trace", "t.json",
                                   "none.txt"], b"y\n"),
    "unwritable_output": ({"plane.txt": AIRPLANE, "keys.txt": "0 xq\n"},
                          ["--headless", "--input", "keys.txt", "--trace", "no/dir/t.json",
                           "plane.txt"], b""),
    "lost_keys": ({"plane.txt": AIRPLANE,
                   "keys.txt": "0 x\n1 " + "4" * 20 + "\n1 " + "6" * 20 + "\n1:aileron 0.5\n9 q\n"},
                  ["--headless", "--input", "keys.txt", "--trace", "t.json", "plane.txt"], b""),
    "trace_to_full_disk": ({"plane.txt": AIRPLANE, "keys.txt": "0 x\n"},
                           ["--headless", "--frames", "30", "--input", "keys.txt", "--trace",
                            "/dev/full", "plane.txt"], b""),
    "outputs_to_full_disk": ({"plane.txt": AIRPLANE, "keys.txt": "0 x\n"},
                             ["--headless", "--frames", "30", "--input", "keys.txt", "--gif",
                              "/dev/full", "--record", "rec.txt", "--status", "st.txt",
                              "plane.txt"], b""),
    "autopilot_bad_line": ({"plane.txt": AIRPLANE},
                           ["--headless", "--frames", "30", "--autopilot",
                            "printf '\\n\\nbad line\\n'; exec cat > /dev/null", "plane.txt"], b""),
    "autopilot_closes_its_output": ({"plane.txt": AIRPLANE},
                                    ["--headless", "--frames", "30", "--autopilot",
                                     "exec 1>&-; exec cat > /dev/null", "plane.txt"], b""),
    "autopilot_reads_nothing": ({"plane.txt": AIRPLANE},
                                ["--headless", "--frames", "30", "--autopilot",
                                 "exec 0<&-; printf '\\n\\n'; sleep 1", "plane.txt"], b""),
    "piped_script_fault": ({"plane.txt": AIRPLANE},
                           ["--headless", "--input", "/dev/stdin", "--record", "r.txt",
                            "plane.txt"], b"0 x\n3 4\n2 6\n"),
    "no_keys_left": ({"plane.txt": AIRPLANE}, ["--headless", "--trace", "t.json", "plane.txt"],
                     b""),
    "piped_script_without_intro_key": ({"plane.txt": AIRPLANE},
                                       ["--headless", "--input", "/dev/stdin", "plane.txt"],
                                       b"4 x\n"),
    "bad_option": ({}, ["--frames", "0"], b""),
    "unknown_option": ({}, ["--wings"], b""),
    "help": ({}, ["--help"], b""),
    "help_after_other_answers": ({}, ["--lessons", "--list-controllers", "--help"], b""),
    "lessons": ({}, ["--lessons"], b""),
    "version": ({}, ["--version"], b""),
}


def run_case(program: str, folder: Path, case: str) -> tuple[int, bytes, bytes]:
    files, args, stdin = CASES[case]
    folder.mkdir()
    (folder / "cap").mkdir()
    for name, text in files.items():
        (folder / name).write_text(text)
    result = subprocess.run([os.path.abspath(program), *args], cwd=folder, input=stdin,
                            capture_output=True, timeout=300)
    return result.returncode, result.stdout, result.stderr


def differences(left: Path, right: Path) -> list[str]:
    """Files that differ, or exist on one side only, below both folders."""
    found = []
    names = {p.relative_to(left) for p in left.rglob("*")} | {
        p.relative_to(right) for p in right.rglob("*")}
    for name in sorted(names):
        a, b = left / name, right / name
        if a.is_dir() and b.is_dir():
            continue
        if not (a.is_file() and b.is_file() and filecmp.cmp(a, b, shallow=False)):
            found.append(str(name))
    return found


def compare(reference: str, new: str, tmp: Path) -> bool:
    same = True
    for case in CASES:
        left, right = tmp / f"{case}.ref", tmp / f"{case}.new"
        ref_result = run_case(reference, left, case)
        new_result = run_case(new, right, case)
        bad = differences(left, right)
        for what, a, b in zip(("status", "stdout", "stderr"), ref_result, new_result):
            if a != b:
                bad.append(f"{what}: {a!r:.200} != {b!r:.200}")
        files = sum(1 for p in right.rglob("*") if p.is_file())
        print(f"{Path(new).name} {case}: status {new_result[0]}, {files} files, "
              + ("identical" if not bad else "DIFFERENT: " + "; ".join(bad)))
        same = same and not bad
    return same


def main(argv: list[str]) -> int:
    if len(argv) < 3 or len(argv) % 2 == 0 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) >= 2 and argv[1] in ("-h", "--help") else 2
    same = True
    for reference, new in zip(argv[1::2], argv[2::2]):
        with tempfile.TemporaryDirectory(prefix="wingsim-outputs-") as tmp:
            same = compare(reference, new, Path(tmp)) and same
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
