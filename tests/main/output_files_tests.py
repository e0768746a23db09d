#!/usr/bin/env python3
"""The output files around a run: what an early end leaves, and two options
naming one file.

Usage: output_files_tests.py CASE PROGRAM
"""
import os
import sys

import program_runner
from program_runner import check, headless_env, run, write

CASE_SET = program_runner.CaseSet()
case = CASE_SET.case


AIRPLANE = "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n"


def contents(path):
    if not os.path.lexists(path):
        return None
    if os.path.islink(path):
        return ("link", os.readlink(path), contents(os.path.realpath(path)))
    if os.path.isdir(path):
        return {name: contents(os.path.join(path, name)) for name in os.listdir(path)}
    with open(path, "rb") as f:
        return f.read()


@case
def early_ends_leave_the_outputs_as_they_were(program, tmp):
    keys = write(tmp, "keys.txt", "0 x\n")
    too_large = write(tmp, "large.air", "0.005\n1e400\n")
    # Each ends the run before a frame is flown, with status 1.
    endings = [
        ("the default airplane declined", ["--headless"], b"n", None),
        ("a number too large", ["--headless", too_large], b"", None),
        ("no display", [write(tmp, "ok.air", AIRPLANE)], b"", headless_env()),
    ]
    target = write(tmp, "target", "kept\n")
    for option in ("--trace", "--record", "--screenshot", "--gif"):
        for what, args, stdin, env in endings:
            existing = write(tmp, "existing", "hello\n")
            link = os.path.join(tmp, "link")
            if not os.path.lexists(link):
                os.symlink(target, link)
            missing = os.path.join(tmp, "missing")
            for path in (existing, link, missing):
                before = contents(path)
                result = run(program, ["--frames", "3", "--input", keys, option, path] + args,
                             stdin=stdin, env=env)
                check(result.returncode == 1,
                      f"{option} {path}, {what}: status {result.returncode}: {result.stderr!r}")
                check(contents(path) == before,
                      f"{option} {path}, {what}: {before!r} became {contents(path)!r}")
    check(sorted(os.listdir(tmp)) == ["existing", "keys.txt", "large.air", "link", "ok.air",
                                      "target"], f"files left behind: {sorted(os.listdir(tmp))}")


@case
def a_screenshot_replaces_the_file_only_when_complete(program, tmp):
    keys = write(tmp, "keys.txt", "0 x\n")
    shot = write(tmp, "shot.png", "hello\n")
    result = run(program, ["--headless", "--frames", "2", "--input", keys, "--screenshot", shot,
                           write(tmp, "ok.air", AIRPLANE)])
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    with open(shot, "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", "the screenshot is no PNG")
    check(sorted(os.listdir(tmp)) == ["keys.txt", "ok.air", "shot.png"],
          f"files left behind: {sorted(os.listdir(tmp))}")


@case
def two_options_naming_one_file_are_refused(program, tmp):
    keys = write(tmp, "keys.txt", "0 x\n5 a\n")
    airplane = write(tmp, "same.air", AIRPLANE)
    pad = write(tmp, "pad.map", "throttle axis 2\n")
    os.link(keys, os.path.join(tmp, "hard-link.txt"))
    fresh = os.path.join(tmp, "fresh.txt")
    cases = [
        (["--trace", airplane, airplane], "--trace", "the airplane file"),
        (["--input", keys, "--record", keys], "--input", "--record"),
        (["--input", keys, "--controls", os.path.join(tmp, "hard-link.txt")], "--input",
         "--controls"),
        (["--input", keys, "--record", fresh, "--trace", fresh], "--record", "--trace"),
        (["--input", keys, "--screenshot", fresh, "--trace", fresh], "--trace", "--screenshot"),
        (["--input", keys, "--controls", pad, "--screenshot", pad], "--controls", "--screenshot"),
        (["--replay", keys, "--trace", keys], "--replay", "--trace"),
        # A new file, spelt in other ways (run in tmp).
        (["--input", keys, "--trace", "./o.jsonl", "--record", "o.jsonl"], "--record", "--trace"),
        (["--input", keys, "--trace", os.path.join(tmp, "o.jsonl"), "--gif", "o.jsonl"], "--trace",
         "--gif"),
        (["--input", keys, "--trace", "sub/../o.jsonl", "--record", "o.jsonl"], "--record",
         "--trace"),
        (["--input", keys, "--trace", "in/o.jsonl", "--record", "sub/o.jsonl"], "--record",
         "--trace"),
        # A picture the capture writes.
        (["--input", keys, "--capture", "sub", "--trace", "sub/intro.png"], "--trace", "--capture"),
        (["--input", keys, "--capture", ".", "--gif", "frame-000002.png"], "--gif", "--capture"),
        (["--input", keys, "--capture", "sub", "--screenshot", "in/frame-1234567.png"],
         "--screenshot", "--capture"),
    ]
    os.mkdir(os.path.join(tmp, "sub"))
    os.symlink("sub", os.path.join(tmp, "in"))
    for args, first, second in cases:
        before = {name: contents(os.path.join(tmp, name)) for name in os.listdir(tmp)}
        # A replay goes without --headless: it is refused before a window opens.
        headless = [] if "--replay" in args else ["--headless"]
        result = run(program, headless + ["--frames", "3"] + args, stdin=b"y", cwd=tmp)
        err = result.stderr.decode()
        check(result.returncode == 2, f"{args}: status {result.returncode}: {err!r}")
        check(first in err and second in err and "same file" in err, f"{args}: {err!r}")
        check(result.stdout == b"", f"{args}: ran anyway: {result.stdout!r}")
        after = {name: contents(os.path.join(tmp, name)) for name in os.listdir(tmp)}
        check(after == before, f"{args}: the files changed")
    # Different files are fine, and so is one device for two outputs or a
    # name in the capture folder that the capture does not write.
    result = run(program, ["--headless", "--frames", "3", "--input", keys, "--record", fresh,
                           "--trace", os.devnull, "--screenshot", os.devnull, airplane,
                           "--capture", "sub", "--gif", "sub/frame-0000002.png"], cwd=tmp)
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")


if __name__ == "__main__":
    sys.exit(program_runner.main(CASE_SET))
