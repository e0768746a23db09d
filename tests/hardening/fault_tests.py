#!/usr/bin/env python3
"""Faults around the programs: output files that fill up in the middle of a
run, standard output closed or a broken pipe, and stop signals in the states
the other program tests leave out.

Usage: fault_tests.py CASE PROGRAM
Exit status 0 when the case passes, 77 when it cannot run here (no Xvfb).
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from program_runner import (SKIP, CaseSet, check, exit_status, main, read_lines, recorded_lines,  # noqa: E402
                            spawn_on_pty, start_xvfb, wait_for, write, xdotool)

CASE_SET = CaseSet()
case = CASE_SET.case


def limit_file_size(limit):
    """For the child: files cannot grow past limit bytes.  The program itself
    ignores SIGXFSZ, so a write past the limit fails with EFBIG as on a disk
    that fills up."""
    def apply():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


@case
def outputs_filling_up_mid_run_end_with_status_1(program, tmp):
    keys = write(tmp, "keys.txt", "".join(f"{frame} s\n" for frame in range(0, 2000, 2)))
    airplane = write(tmp, "airplane.txt", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n")
    capture = os.path.join(tmp, "capture")
    os.mkdir(capture)
    outputs = [("--trace", os.path.join(tmp, "trace.json"), 64 * 1024),
               ("--record", os.path.join(tmp, "record.txt"), 2 * 1024),
               ("--screenshot", os.path.join(tmp, "shot.png"), 256),
               ("--capture", capture, 1024)]
    # What was there before a failed screenshot stays.
    write(tmp, "shot.png", "hello\n")
    for option, path, limit in outputs:
        result = subprocess.run([program, "--headless", "--frames", "2000", "--input", keys,
                                 option, path, airplane], capture_output=True, timeout=120,
                                preexec_fn=limit_file_size(limit))
        check(result.returncode == 1, f"{option}: status {result.returncode}: {result.stderr!r}")
        check(result.stderr.count(path.encode()) == 1, f"{option}: {result.stderr!r}")
    check(read_lines(os.path.join(tmp, "shot.png")) == ["hello"], "the old screenshot is lost")
    check(recorded_lines(os.path.join(tmp, "record.txt"))[:2] == ["0 s", "2 s"], "the recording")
    check(sorted(os.listdir(tmp)) == ["airplane.txt", "capture", "keys.txt", "record.txt",
                                      "shot.png", "trace.json"],
          f"files left behind: {sorted(os.listdir(tmp))}")


@case
def standard_output_closed_or_a_broken_pipe(program, tmp):
    keys = write(tmp, "keys.txt", "0 x\n")
    trace = os.path.join(tmp, "trace.json")
    # No airplane file: the start-up question goes to standard output.
    args = ["--headless", "--frames", "50", "--input", keys, "--trace", trace]

    def closed():
        return subprocess.Popen([program] + args, stdin=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=lambda: os.close(1))

    def broken_pipe():
        read_end, write_end = os.pipe()
        os.close(read_end)
        child = subprocess.Popen([program] + args, stdin=subprocess.PIPE, stdout=write_end,
                                 stderr=subprocess.PIPE)
        os.close(write_end)
        return child

    for what, start in (("closed", closed), ("a broken pipe", broken_pipe)):
        child = start()
        _, err = child.communicate(b"y", timeout=30)
        check(child.returncode == 0, f"standard output {what}: status {child.returncode}: {err!r}")
        lines = read_lines(trace)
        check(len(lines) == 50 and lines[0].startswith('{"frame":0,'),
              f"standard output {what}: trace of {len(lines)} lines, first {lines[:1]}")
        os.unlink(trace)
    # What is all the program has to say, it must be said.
    for option in ("--help", "--version"):
        outputs = [("closed", {"preexec_fn": lambda: os.close(1)})]
        if os.path.exists("/dev/full"):
            outputs.append(("/dev/full", {"stdout": open("/dev/full", "wb")}))
        for what, how in outputs:
            result = subprocess.run([program, option], stderr=subprocess.PIPE, timeout=30, **how)
            check(result.returncode == 1 and b"standard output" in result.stderr,
                  f"{option} into {what}: status {result.returncode}: {result.stderr!r}")


def window_env(number):
    env = dict(os.environ, DISPLAY=f":{number}")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    return env


def wait_until(condition, what, timeout=20):
    deadline = time.monotonic() + timeout
    while not condition():
        check(time.monotonic() < deadline, f"timed out waiting for {what}")
        time.sleep(0.05)


def start_in_window(program, args, env, trace):
    """Starts the program in the window; returns once it has created its
    trace file and is still running."""
    if os.path.exists(trace):
        os.unlink(trace)
    child = subprocess.Popen([program] + args, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wait_until(lambda: os.path.exists(trace) or child.poll() is not None, "the trace file")
    time.sleep(0.3)
    if child.poll() is not None:
        raise AssertionError(f"ended at start-up: status {child.returncode}: {child.stderr.read()!r}")
    return child


@case
def stop_signals_on_the_question_and_in_the_window(program, tmp):
    airplane = write(tmp, "airplane.txt", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n")
    # The question on a terminal: SIGHUP (the terminal going away) too.
    pid, master, before = spawn_on_pty(program, ["--headless", "--frames", "2"])
    wait_for(master, b"(y/n): ")
    time.sleep(0.2)
    os.kill(pid, signal.SIGHUP)
    got = exit_status(pid)
    check(got == 128 + signal.SIGHUP, f"SIGHUP on the question: status {got}")
    check(termios.tcgetattr(master)[3] == before[3], "the terminal's mode was not restored")
    os.close(master)
    if shutil.which("Xvfb") is None:
        return SKIP
    server, number = start_xvfb()
    try:
        env = window_env(number)
        trace = os.path.join(tmp, "trace.json")
        stop_signals = [(signal.SIGINT, 0), (signal.SIGTERM, 128 + signal.SIGTERM),
                        (signal.SIGHUP, 128 + signal.SIGHUP)]
        # On the intro, waiting for a key in the window.
        for signal_number, status in stop_signals:
            child = start_in_window(program, ["--trace", trace, airplane], env, trace)
            time.sleep(1.0)
            child.send_signal(signal_number)
            check(child.wait(timeout=20) == status,
                  f"signal {signal_number} on the intro: status {child.returncode}")
            check(os.path.getsize(trace) == 0, "frames traced before the intro ended")
        # In flight: the intro's key comes from the script.
        keys = write(tmp, "keys.txt", "0 x\n1 s\n")
        for signal_number, status in stop_signals:
            child = start_in_window(program, ["--input", keys, "--trace", trace, airplane], env,
                                    trace)
            wait_until(lambda: os.path.getsize(trace) > 0, "frames")
            child.send_signal(signal_number)
            check(child.wait(timeout=20) == status,
                  f"signal {signal_number} in flight: status {child.returncode}")
            with open(trace, "rb") as f:
                text = f.read()
            check(text.endswith(b"]]}\n"), f"signal {signal_number}: the last line is cut")
    finally:
        server.terminate()
        server.wait(timeout=10)


def find_window(env, child):
    """The program's window id."""
    deadline = time.monotonic() + 30
    while True:
        found = xdotool(env, "search", "--name", "^wingsim$").stdout.split()
        if found:
            return found[0].decode()
        if child.poll() is not None:
            raise AssertionError(f"ended before its window: status {child.returncode}: {child.stderr.read()!r}")
        check(time.monotonic() < deadline, "no window named wingsim")
        time.sleep(0.1)


@case
def a_lost_display_and_a_small_window(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    airplane = write(tmp, "airplane.txt", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n")
    trace, record = os.path.join(tmp, "trace.json"), os.path.join(tmp, "record.txt")
    server, number = start_xvfb()
    env = window_env(number)
    child = subprocess.Popen([program, "--trace", trace, "--record", record, airplane],
                             env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    try:
        window = find_window(env, child)
        # The window keeps its smallest size: a picture below it loses lines.
        xdotool(env, "windowsize", "--sync", window, "200", "150")
        time.sleep(0.3)
        geometry = xdotool(env, "getwindowgeometry", window).stdout.decode()
        width, height = (int(n) for n in geometry.split("Geometry: ")[1].split()[0].split("x"))
        check(width >= 640 and height >= 480, f"the window shrank to {width}x{height}")
        xdotool(env, "windowfocus", "--sync", window)
        for key in ("x", "s", "2", "2", "a"):
            xdotool(env, "key", key)
            time.sleep(0.15)
        wait_until(lambda: os.path.getsize(trace) > 0, "frames")
        # The last key, then the display's connection is cut.
        xdotool(env, "key", "4")
        time.sleep(0.3)
        xdotool(env, "windowkill", window)
        _, err = child.communicate(timeout=20)
        check(child.returncode == 1, f"status {child.returncode}: {err!r}")
        check(b"display" in err, f"{err!r}")
        check(read_lines(trace)[-1].endswith("]]}"), "the trace's last line is cut")
        check(read_lines(record)[-1].endswith(":end"), f"{read_lines(record)[-3:]}")
        again = os.path.join(tmp, "again.json")
        result = subprocess.run([program, "--headless", "--input", record, "--trace", again,
                                 airplane], capture_output=True, timeout=60)
        check(result.returncode == 0, f"replay: status {result.returncode}: {result.stderr!r}")
        check(read_lines(again) == read_lines(trace), "the replay of the lost flight differs")
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main(CASE_SET))
