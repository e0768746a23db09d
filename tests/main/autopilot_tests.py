#!/usr/bin/env python3
"""Runs the programs with --autopilot as a user would and checks the link.

Usage: autopilot_tests.py CASE PROGRAM [OTHER_PROGRAM]
The same file is also the scripted autopilot the cases start:
       autopilot_tests.py --autopilot RECEIVED_FILE MODE [COMMAND...]
"""
import json
import os
import random
import shlex
import shutil
import signal
import subprocess
import sys
import time

import program_runner
from program_runner import (SKIP, check, errors_of, open_window, read_lines, start_xvfb, window_env,
                            xdotool)

CASE_SET = program_runner.CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone


# -- the scripted autopilot ------------------------------------------------

def scripted_autopilot(received_path, mode, commands):
    """Writes every line it receives to received_path; sends the commands,
    one per line received; then acts as mode says."""
    with open(received_path, "wb") as received:
        def receive():
            line = sys.stdin.buffer.readline()
            received.write(line)
            received.flush()
            return line

        def send(text):
            sys.stdout.buffer.write(text.encode() + b"\n")
            sys.stdout.buffer.flush()

        receive()  # the hello line
        if mode == "silent":  # never answers
            with open(received_path + ".pid", "w") as f:
                f.write(str(os.getpid()))
            time.sleep(60)
        if mode == "random":
            rng = random.Random(int(commands[0]))
            commands = [random_command(rng) for _ in range(int(commands[1]))] + ["quit"]
        if mode == "half-throttle":
            commands = ["throttle 0.5"] + [""] * (int(commands[0]) - 1) + ["quit"]
        for command in commands:
            send(command)
            if not receive():
                return
        if mode == "exit":
            return
        if mode == "close-output":  # and waits for the end of its input
            os.close(1)
            while receive():
                pass
            return
        if mode == "deaf":  # closes its input and goes on sending
            os.close(0)
            while True:
                send("")
                time.sleep(0.001)
        if mode == "mute":  # never reads again, goes on sending
            try:
                while True:
                    send("")
            except BrokenPipeError:
                return
        if mode == "stubborn":  # answers until the end, ignores SIGTERM, stays
            signal.signal(signal.SIGTERM, signal.SIG_IGN)
            with open(received_path + ".pid", "w") as f:
                f.write(str(os.getpid()))
            try:
                while True:
                    send("")
                    if not receive():
                        break
            except BrokenPipeError:
                pass
            time.sleep(60)


def random_command(rng):
    words = []
    for control in ("aileron", "elevator", "throttle"):
        if rng.random() < 0.3:
            value = rng.uniform(-1.2, 1.2) if control != "throttle" else rng.uniform(0, 1)
            words += [control, value.hex() if rng.random() < 0.5 else "%.3f" % value]
    if rng.random() < 0.2:
        words += ["key", rng.choice(["4", "6", "8", "2", "5", "a", "z", "s", "+", "-", "i",
                                     "\\x00H", "\\\\", "4\\x36"])]
    return " ".join(words)


# -- running the programs ---------------------------------------------------

def autopilot_command(received, mode, commands=()):
    # exec: the shell gives way to the autopilot, so when it closes its input
    # no other process holds the pipe open.
    return "exec " + shlex.join([sys.executable, os.path.abspath(__file__), "--autopilot", received, mode]
                      + list(commands))


def run(program, args, timeout=120):
    return subprocess.run([program, "--headless"] + args, input=b"y", capture_output=True,
                          timeout=timeout)


def received_lines(path):
    with open(path, "rb") as f:
        return f.read().splitlines(keepends=True)


def trace_of(line):
    return json.loads(line)


# -- the protocol, case by case ---------------------------------------------

HELLO_KEYS = ["thrust", "drag", "lift", "gravity", "aileron", "elevator", "zoom"]


def check_hello(lines):
    hello = json.loads(lines[0])
    check(set(hello) == {"wingsim", "program", "fps", "airplane"}, f"hello: {hello}")
    check(hello["fps"] == 0, f"headless runs are unpaced: {hello}")
    airplane = hello["airplane"]
    check(list(airplane) == HELLO_KEYS, f"airplane values: {airplane}")
    check([float.fromhex(airplane[k]) for k in HELLO_KEYS] == [0.005, 0.01, 0.001, 0.01, 0.2, 0.1,
                                                                 256.0], f"values: {airplane}")
    check(airplane["thrust"] == "0x1.47ae147ae147bp-8", f"hex notation: {airplane['thrust']}")
    check(json.loads(lines[1])["frame"] == 0, "the first trace line is frame 0")


def check_controls(lines):
    frame0 = trace_of(lines[1])
    check((frame0["fStickXPos"], frame0["fStickYPos"], frame0["fEnginePower"]) ==
          ("0x1.8p-1", "-0x1p-2", "0x1p+0"), f"frame 0: {frame0}")
    check(trace_of(lines[2])["fEnginePower"] == "0x1p-1", "frame 1's throttle")
    check(trace_of(lines[3])["fEnginePower"] == "0x1p-1", "an empty line changes nothing")


def check_keys(lines):
    keys = [trace_of(line)["key"] for line in lines[1:]]
    check(keys == [52, 54, None, 92, 52, 52, 113], f"keys read: {keys}")
    sticks = [trace_of(line)["fStickXPos"] for line in lines[1:4]]
    check(sticks == ["0x1.999999999999ap-4", "0x0p+0", "0x0p+0"], f"aileron: {sticks}")


def check_quit(lines):
    last = trace_of(lines[-1])
    check(last["bQuit"] == 1 and last["frame"] == 1, f"the quit frame is run and sent: {last}")


# name, commands, mode, status, message on standard error, check of the lines received
PROTOCOL = [
    ("hello line", ["quit"], "exit", 0, None, check_hello),
    ("controls, hex and decimal", ["aileron 0x1.8p-1 elevator -0.25 throttle 1", "throttle 0.5",
                                   "", "quit"], "exit", 0, None, check_controls),
    ("keys, escapes, one per frame", ["key 4", "key \\x36", "", "key \\\\", "key 44", "", "quit"],
     "exit", 0, None, check_keys),
    ("quit after a frame", ["", "quit"], "exit", 0, None, check_quit),
    ("unknown word", ["bogus"], "exit", 2, "autopilot:1: unknown command", None),
    ("value missing", ["", "aileron"], "exit", 2, "autopilot:2: expected a value", None),
    ("value not a number", ["throttle fast"], "exit", 2, "autopilot:1: bad value", None),
    ("value too large", ["throttle 1e999"], "exit", 2, "autopilot:1: number too large for a double", None),
    ("value inexact", ["aileron 0x1.00000000000001p+0"], "exit", 2, "not exactly a double", None),
    ("bad escape", ["key \\q"], "exit", 2, "autopilot:1: bad escape", None),
    ("words after quit", ["quit now"], "exit", 2, "autopilot:1: nothing may follow 'quit'", None),
    ("autopilot ends early", ["", ""], "exit", 1, "ended (status 0) before frame 2 without 'quit'",
     None),
    ("autopilot closes its output", ["", ""], "close-output", 1,
     "closed its output before frame 2 without 'quit'", None),
    ("autopilot closes its input", [""], "deaf", 1, "stopped reading its input", None),
    ("autopilot stops reading", [""], "mute", 1, "stopped reading its input", None),
]


@case
def protocol_cases(program, tmp):
    for name, commands, mode, status, message, check_lines in PROTOCOL:
        received = os.path.join(tmp, "received")
        result = run(program, ["--autopilot", autopilot_command(received, mode, commands)])
        err = result.stderr.decode()
        check(result.returncode == status, f"{name}: status {result.returncode}, {err!r}")
        if message is not None:
            check(message in err, f"{name}: {err!r}")
        else:
            check(err == "", f"{name}: {err!r}")
        if check_lines is not None:
            check_lines(received_lines(received))


@case
def the_program_ends_a_stubborn_autopilot(program, tmp):
    received = os.path.join(tmp, "received")
    started = time.monotonic()
    result = run(program, ["--frames", "3", "--autopilot",
                           autopilot_command(received, "stubborn", ["", ""])])
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    check(time.monotonic() - started < 10, "the program waited too long for its autopilot")
    check(len(received_lines(received)) == 4, "hello and three frames")
    with open(received + ".pid") as f:
        check(not alive(int(f.read())), "the autopilot outlived the program")


def allowed_cpus(status_text):
    line = next(line for line in status_text.splitlines() if line.startswith("Cpus_allowed_list:"))
    return line.split(":", 1)[1].strip()


@case
def headless_the_autopilot_shares_the_programs_cpu(program, tmp):
    """By default the autopilot (and the program's frame thread) run on one
    CPU, the one the program started on; --autopilot-cpu any leaves them
    wherever the system puts them."""
    with open("/proc/self/status") as f:
        ours = allowed_cpus(f.read())
    if "-" not in ours and "," not in ours:
        return SKIP  # one CPU here: nothing to pin
    received = os.path.join(tmp, "received")
    autopilot = "grep Cpus_allowed_list /proc/self/status >&2; " + autopilot_command(received, "exit", ["quit"])
    for args, expect_one in (([], True), (["--autopilot-cpu", "own"], True),
                             (["--autopilot-cpu=any"], False)):
        result = run(program, ["--autopilot", autopilot] + args)
        check(result.returncode == 0, f"{args}: status {result.returncode}: {result.stderr!r}")
        cpus = allowed_cpus(result.stderr.decode())
        check(cpus.isdigit() if expect_one else cpus == ours, f"{args}: the autopilot ran on {cpus}")


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def running(pid):
    """Alive and not a zombie (a grandchild's zombie waits for init)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except FileNotFoundError:
        return False


@case
def what_the_autopilot_started_neither_holds_nor_outlives_the_run(program, tmp):
    pid_file = os.path.join(tmp, "child.pid")
    quoted = shlex.quote(pid_file)
    # name, shell command, status, message
    cases = [
        ("the shell ended, a background child holds its output",
         f"sleep 25 & echo $! > {quoted}; read hello; exit 3", 1,
         "the autopilot ended (status 3) before frame 0 without 'quit'"),
        ("a child ignores SIGTERM, the shell has ended",
         f"(trap '' TERM; exec sleep 25) & echo $! > {quoted}; read hello; echo quit", 0, None),
        ("a child ignores SIGTERM, the shell waits for it",
         f"(trap '' TERM; exec sleep 25) & echo $! > {quoted}; read hello; echo quit; wait", 0,
         None),
    ]
    for name, command, status, message in cases:
        result = run(program, ["--autopilot", command], timeout=20)
        err = result.stderr.decode()
        check(result.returncode == status, f"{name}: status {result.returncode}: {err!r}")
        check(message is None or message in err, f"{name}: {err!r}")
        with open(pid_file) as f:
            check(not running(int(f.read())), f"{name}: the child outlived the program")


@case
def a_stop_signal_ends_the_wait_for_the_autopilot(program, tmp):
    received = os.path.join(tmp, "received")
    # The wait for a command, and a write the autopilot does not read
    # (the pipe is full after some hundred frames; it is given 3 s).
    for mode, started in (("silent", received + ".pid"), ("mute", received)):
        for number, status in ((signal.SIGINT, 0), (signal.SIGTERM, 128 + signal.SIGTERM)):
            child = subprocess.Popen([program, "--headless", "--autopilot",
                                      autopilot_command(received, mode)],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
            child.stdin.write(b"y")
            child.stdin.close()
            deadline = time.monotonic() + 20
            while not os.path.exists(started):
                check(time.monotonic() < deadline, "the autopilot did not start")
                time.sleep(0.05)
            time.sleep(0.1 if mode == "silent" else 1.0)
            os.remove(started)
            child.send_signal(number)
            child.wait(timeout=20)
            err = child.stderr.read()
            check(child.returncode == status,
                  f"{mode}, {number}: status {child.returncode}: {err!r}")
            check(err == b"", f"{mode}, {number}: {err!r}")


@case
def link_lines_trace_and_replay_agree(program, tmp):
    """The lines the autopilot receives are the --trace file, and the
    recording replays the same flight without the autopilot."""
    received = os.path.join(tmp, "received")
    trace, replay = os.path.join(tmp, "trace.jsonl"), os.path.join(tmp, "replay.jsonl")
    record = os.path.join(tmp, "flight.keys")
    result = run(program, ["--autopilot", autopilot_command(received, "random", ["16", "3000"]),
                           "--trace", trace, "--record", record], timeout=60)
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    with open(trace, "rb") as f:
        traced = f.read()
    check(b"".join(received_lines(received)[1:]) == traced, "received lines differ from the trace")
    check(traced.count(b"\n") == 3001, "every frame traced")
    result = run(program, ["--input", record, "--trace", replay])
    check(result.returncode == 0, f"replay: status {result.returncode}: {result.stderr!r}")
    with open(replay, "rb") as f:
        check(f.read() == traced, "the replay flew another flight")


@case
@alone
def in_the_window_the_flight_keeps_its_pace_and_live_keys_work(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    received, trace = os.path.join(tmp, "received"), os.path.join(tmp, "trace.jsonl")
    record, again = os.path.join(tmp, "flight.keys"), os.path.join(tmp, "again.jsonl")
    frames = 120
    server, number = start_xvfb()
    try:
        env = window_env(number)
        started = time.monotonic()
        child, window = open_window(program, env, [
            "--autopilot", autopilot_command(received, "half-throttle", [str(frames)]),
            "--trace", trace, "--record", record])
        xdotool(env, "windowfocus", "--sync", window)
        time.sleep(0.5)
        xdotool(env, "key", "a")
        check(child.wait(timeout=60) == 0, f"status {child.returncode}: {errors_of(child)!r}")
        elapsed = time.monotonic() - started
    finally:
        server.terminate()
        server.wait(timeout=10)
    check(json.loads(received_lines(received)[0])["fps"] == 30, "the hello names the pace")
    # Paced at 30 frames a second, the run cannot be faster than that.
    check(elapsed >= frames / 30, f"{frames} frames in {elapsed:.2f} s: not paced")
    lines = [trace_of(line) for line in read_lines(trace)]
    pressed = [line["frame"] for line in lines if line["key"] == 97]
    check(len(pressed) == 1, f"the live key: {pressed}")
    check(lines[pressed[0]]["fEnginePower"] == "0x1.3333333333333p-1", "a after throttle 0.5")
    check(lines[-1]["bQuit"] == 1 and lines[-1]["frame"] == frames, "quit by the autopilot")
    result = run(program, ["--input", record, "--trace", again])
    check(result.returncode == 0, f"replay: status {result.returncode}: {result.stderr!r}")
    with open(trace, "rb") as a, open(again, "rb") as b:
        check(a.read() == b.read(), "the replay flew another flight")


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--autopilot":
        scripted_autopilot(sys.argv[2], sys.argv[3], sys.argv[4:])
        return 0
    return program_runner.main(CASE_SET)


if __name__ == "__main__":
    sys.exit(main())
