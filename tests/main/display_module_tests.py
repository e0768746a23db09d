#!/usr/bin/env python3
"""Runs the built programs as a user would and checks which libraries they
load: a run without a window or devices loads no display library, and a
program whose window module is missing says so.

Usage: display_module_tests.py CASE PROGRAM (see program_runner.py)
"""
import os
import shutil
import sys

from program_runner import CaseSet, check, headless_env, main, read_lines, run, write

CASE_SET = CaseSet()
case = CASE_SET.case


def loaded_display_libraries(program, args, stdin=b"y"):
    """The display libraries (SDL, X) the dynamic loader opened in a run,
    also those opened while it ran; and the run."""
    env = dict(headless_env(), LD_DEBUG="files")
    result = run(program, args, stdin=stdin, env=env)
    opened = {line.split("file=", 1)[1].split()[0] for line in result.stderr.decode().splitlines()
              if "file=" in line}
    return sorted(name for name in opened if "SDL" in name or "libX" in name), result


@case
def runs_without_a_window_load_no_display_library(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n1 s\n")
    autopilot = os.path.join(os.path.dirname(program), "..", "tools", "wingsim-minimal-autopilot")
    runs = [["--version"], ["--help"], ["--headless", "--frames", "1", "--input", script],
            ["--headless", "--frames", "3", "--autopilot", autopilot]]
    for args in runs:
        libraries, result = loaded_display_libraries(program, args)
        check(result.returncode == 0, f"{args}: status {result.returncode}")
        check(libraries == [], f"{args} loaded {libraries}")
    # Devices headless come from the display module.
    libraries, _ = loaded_display_libraries(program, ["--headless", "--controllers", "--frames", "1",
                                                      "--input", script])
    check(any("SDL" in name for name in libraries), f"--controllers loaded {libraries}")


@case
def a_missing_display_module_is_reported_with_status_1(program, tmp):
    # The program alone in a folder: its module is neither beside it nor in
    # ../lib/wingsim.
    alone = os.path.join(tmp, "bin", os.path.basename(program))
    os.mkdir(os.path.dirname(alone))
    shutil.copy(program, alone)
    name = os.path.basename(program)
    missing = f"{name}-sdl2.so is not installed beside the program"
    script = write(tmp, "keys.txt", "0 x\n")
    trace = os.path.join(tmp, "trace.jsonl")
    for args, remedy in (([], ", or use --headless"), (["--list-controllers"], ""),
                         (["--headless", "--controllers", "--input", script],
                          ", or fly without --controllers and --controls")):
        result = run(alone, args + ["--trace", trace] * (args[:1] != ["--list-controllers"]),
                     stdin=b"y", env=headless_env())
        expected = f"{name}: no display libraries: install libsdl2-2.0-0{remedy} ({missing})\n"
        check(result.returncode == 1 and result.stderr == expected.encode(),
              f"{args}: status {result.returncode}: {result.stderr!r}")
        check(not os.path.exists(trace), f"{args}: the trace was made")
    # Headless, it flies as it does beside its module.
    traces = []
    for path in (alone, program):
        result = run(path, ["--headless", "--frames", "5", "--input", script, "--trace", trace],
                     stdin=b"y", env=headless_env())
        check(result.returncode == 0, f"{path} headless: status {result.returncode}: {result.stderr!r}")
        traces.append(read_lines(trace))
    check(traces[0] == traces[1], "the program alone flew another flight")


if __name__ == "__main__":
    sys.exit(main(CASE_SET))
