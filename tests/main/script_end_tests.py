#!/usr/bin/env python3
"""Where a scripted run ends, and scripts the reader must not take as they
come: no key for the intro, more keys on a line than the queue holds, lines
without end.

Usage: script_end_tests.py CASE PROGRAM
"""
import os
import resource
import signal
import subprocess
import sys
import time

import program_runner
from program_runner import check, read_lines, recorded_lines, run, write

CASE_SET = program_runner.CaseSet()
case = CASE_SET.case


AIRPLANE = "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n"


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


@case
def a_recording_ends_where_the_run_ended(program, tmp):
    airplane = write(tmp, "ok.air", AIRPLANE)
    record, first, second = (os.path.join(tmp, name) for name in ("rec.txt", "1.json", "2.json"))
    # A script that never runs out on its own; the run is ended from outside.
    endless = write(tmp, "endless.txt", "0 xs\n20 2222\n2000000000:end\n")

    def by_frames():
        return run(program, ["--headless", "--frames", "40", "--input", endless, "--record", record,
                             "--trace", first, airplane]).returncode

    def by_signal():
        child = subprocess.Popen([program, "--headless", "--input", endless, "--record", record,
                                  "--trace", first, airplane], stderr=subprocess.PIPE)
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        child.communicate(timeout=20)
        return child.returncode

    for what, end_run in (("--frames", by_frames), ("SIGINT", by_signal)):
        check(end_run() == 0, f"{what}: the run failed")
        frames = len(read_lines(first))
        check(read_lines(record)[-1] == f"{frames - 1}:end",
              f"{what}: {frames} frames, the recording ends {read_lines(record)[-3:]}")
        result = run(program, ["--headless", "--input", record, "--trace", second, airplane],
                     timeout=120)
        check(result.returncode == 0, f"{what}: replay status {result.returncode}: {result.stderr!r}")
        check(read_bytes(first) == read_bytes(second), f"{what}: the replay's trace differs")
    # A run ended by the quit key says so itself: no end line.
    quit_script = write(tmp, "quit.txt", "0 x\n7 q\n")
    result = run(program, ["--headless", "--input", quit_script, "--record", record, airplane])
    check(result.returncode == 0 and recorded_lines(record) == ["0 x", "7 q"], f"{read_lines(record)}")


@case
def a_headless_script_used_up_ends_the_run(program, tmp):
    airplane = write(tmp, "ok.air", AIRPLANE)
    trace = os.path.join(tmp, "trace.json")
    cases = [
        # script, frames flown, status, stderr
        ("0 x\n10 s\n", 11, 1, "input ran out"),
        ("0 x\n10 sss\n", 13, 1, "input ran out"),
        ("0 x\n12:throttle 0x1p-1\n", 13, 1, "input ran out"),
        ("0 x\n10 s\n25:end\n", 26, 0, ""),
        ("0 x\n10 s\n10:end\n", 11, 0, ""),
        ("0 x\n10 sq\n# a comment after the end is fine\n", 12, 0, ""),
    ]
    for text, frames, status, needle in cases:
        script = write(tmp, "keys.txt", text)
        result = run(program, ["--headless", "--input", script, "--trace", trace, airplane],
                     timeout=20)
        err = result.stderr.decode()
        check(result.returncode == status, f"{text!r}: status {result.returncode}: {err!r}")
        check(len(read_lines(trace)) == frames, f"{text!r}: {len(read_lines(trace))} frames")
        check(needle in err and (needle or not err), f"{text!r}: {err!r}")
        if needle:
            check(script in err, f"{text!r}: the message names no file: {err!r}")
    # With --frames the run goes on to its end.
    script = write(tmp, "keys.txt", "0 x\n10 s\n")
    for frames, status, lines in ((5, 0, 5), (30, 0, 30)):
        result = run(program, ["--headless", "--frames", str(frames), "--input", script, "--trace",
                               trace, airplane], timeout=20)
        check(result.returncode == status and len(read_lines(trace)) == lines,
              f"--frames {frames}: status {result.returncode}, {len(read_lines(trace))} frames")
    for bad, needle in (("0 x\n5:end\n9 a\n", ":3: "), ("0 x\n5:end now\n", ":2: ")):
        result = run(program, ["--headless", "--input", write(tmp, "bad.txt", bad), airplane])
        check(result.returncode == 2 and needle in result.stderr.decode(),
              f"{bad!r}: status {result.returncode}: {result.stderr!r}")
    usage = run(program, ["--help"]).stdout.decode()
    check("FRAME:end" in usage and "runs out" in usage, "--help says nothing of the end line")


@case
def the_intro_takes_only_frame_0_keys(program, tmp):
    airplane = write(tmp, "ok.air", AIRPLANE)
    for text in ("0:throttle 1\n50 2\n51 q\n", "3 x\n", "# only a comment\n", "0 \n4 x\n"):
        script = write(tmp, "keys.txt", text)
        result = run(program, ["--headless", "--input", script, airplane])
        err = result.stderr.decode()
        check(result.returncode == 2, f"{text!r}: status {result.returncode}: {err!r}")
        check(script in err and "frame 0" in err, f"{text!r}: {err!r}")
        check(result.stdout == b"", f"{text!r}: ran anyway")


@case
def keys_beyond_the_queue_are_reported(program, tmp):
    airplane = write(tmp, "ok.air", AIRPLANE)
    record = os.path.join(tmp, "rec.txt")
    script = write(tmp, "keys.txt", "0 x\n2 " + "a" * 40 + "\n30 " + "z" * 16 + "\n60 " + "s" * 15
                   + "\n")
    result = run(program, ["--headless", "--frames", "80", "--input", script, "--record", record,
                           airplane])
    err = result.stderr.decode()
    check(result.returncode == 0, f"status {result.returncode}: {err!r}")
    check(err.count(f"{script}:2:") == 1 and err.count(f"{script}:3:") == 1 and
          f"{script}:4:" not in err, f"{err!r}")
    check("15" in err, f"the message does not say how many keys fit: {err!r}")
    # The keys typed are as before: the first 15 of the line.
    typed = "".join(line.split(" ")[1] for line in recorded_lines(record)
                    if " " in line and 2 <= int(line.split(" ")[0]) < 30)
    check(typed == "a" * 15, f"typed {typed!r}")


def limit_memory(program, limit):
    """An address-space limit for the run; none for a program built with
    AddressSanitizer, which reserves far more address space for its shadow
    memory than any such limit (it checks the allocations itself)."""
    with open(program, "rb") as f:
        if b"__asan_init" in f.read():
            return None

    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return apply


@case
def endless_lines_are_refused_in_bounded_memory(program, tmp):
    airplane = write(tmp, "ok.air", AIRPLANE)
    long_line = write(tmp, "long.txt", "0 x\n1 " + "a" * (1 << 20) + "\n")
    cases = [
        (["--input", "/dev/zero"], "/dev/zero:1: line too long"),
        (["--input", long_line], f"{long_line}:2: line too long"),
        (["--controls", "/dev/zero", "--input", write(tmp, "keys.txt", "0 x\n")],
         "/dev/zero:1: line too long"),
    ]
    for args, needle in cases:
        result = subprocess.run([program, "--headless", "--frames", "3"] + args + [airplane],
                                capture_output=True, timeout=60,
                                preexec_fn=limit_memory(program, 256 << 20))
        err = result.stderr.decode()
        check(result.returncode == 2, f"{args}: status {result.returncode}: {err!r}")
        check(needle in err, f"{args}: {err!r}")
    # Just under the bound, a line is read (and its keys beyond the queue
    # reported).
    fits = write(tmp, "fits.txt", "0 x\n1 " + "a" * ((1 << 20) - 3) + "\n")
    result = run(program, ["--headless", "--frames", "3", "--input", fits, airplane])
    check(result.returncode == 0, f"a line that fits: status {result.returncode}: {result.stderr!r}")


if __name__ == "__main__":
    sys.exit(program_runner.main(CASE_SET))
