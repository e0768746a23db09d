#!/usr/bin/env python3
"""The instructor (--instructor): Tab passes the controls, what was applied
is recorded and replays without the instructor, and the example circuit
rescues the airplane handed back to it in a table of states.

Usage: instructor_tests.py CASE PROGRAM [OTHER_PROGRAM]
"""
import json
import math
import os
import shutil
import subprocess
import sys
import time

from program_runner import (SKIP, CaseSet, check, main, read_lines, run, start_xvfb, window_env,
                            write, xdotool)

CASE_SET = CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CIRCUIT = f"python3 {os.path.join(ROOT, 'examples', 'autopilot', 'circuit.py')}"
AIRPLANE = "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n"
TAB = "\\x09"
REST_HEIGHT = float.fromhex("0x1.ccccccp+0")  # 1.8 as the simulation stores it


def attitude(line):
    """(height, bank, pitch, heading) of a trace line, in metres and degrees."""
    record = json.loads(line)
    x, y, z = (float.fromhex(v) for v in record["pAirplanePosition"])
    forward, right, up = ([float.fromhex(v) for v in axis] for axis in record["aFlyer"])
    bank = math.degrees(math.atan2(abs(right[2]), up[2]))
    pitch = math.degrees(math.atan2(forward[2], math.hypot(forward[0], forward[1])))
    heading = math.degrees(math.atan2(forward[1], forward[0]))
    return z + REST_HEIGHT, bank, pitch, heading


def fly(program, tmp, script, args=(), name="a"):
    """Flies with the example circuit as the instructor; returns (result,
    trace lines, recording path)."""
    keys = write(tmp, f"{name}.keys", script)
    trace, record = os.path.join(tmp, f"{name}.jsonl"), os.path.join(tmp, f"{name}.rec")
    airplane = write(tmp, "plane.air", AIRPLANE)
    result = run(program, ["--headless", "--instructor", CIRCUIT, "--input", keys, "--trace", trace,
                           "--record", record, *args, airplane], timeout=120)
    return result, read_lines(trace), record


def replays_alike(program, tmp, lines, record):
    """The recording, replayed without the instructor, flies the same trace."""
    again = os.path.join(tmp, "again.jsonl")
    airplane = os.path.join(tmp, "plane.air")
    result = run(program, ["--headless", "--input", record, "--trace", again, airplane], timeout=120)
    check(result.returncode == 0, f"replay: status {result.returncode}: {result.stderr!r}")
    check(read_lines(again) == lines, "the recording replayed without the instructor differs")


def field(line, name):
    return json.loads(line)[name]


@case
@both_programs
def tab_passes_the_controls_and_the_recording_replays_without_the_instructor(program, tmp, other):
    # The student takes the controls at 600, moves the stick, hands them
    # back at 700; a stick key typed while the instructor flies is dropped.
    script = f"0 {TAB}\n1 {TAB}\n300 4\n600 {TAB}\n601 5\n602 2\n700 {TAB}\n"
    status = os.path.join(tmp, "status.txt")
    result, lines, record = fly(program, tmp, script, ["--status", status])
    who = [line.split("  |  ")[0] for line in read_lines(status)]
    check(who[300] == who[800] == "flying  the instructor flies - Tab: take the controls", f"{who[300]!r}")
    check(who[650] == "flying  you fly - Tab: hand the controls back", f"{who[650]!r}")
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    keys = {field(line, "frame"): field(line, "key") for line in lines if field(line, "key")}
    check(300 not in keys and 301 not in keys, f"a stick key went through: {keys}")
    check(keys.get(600) == 9 and keys.get(601) == ord("5") and keys.get(700) == 9, f"{keys}")
    # While the student flies, the instructor's moves are ignored: the
    # controls stay where the student put them.
    sticks = {(field(line, "fStickXPos"), field(line, "fStickYPos")) for line in lines[602:700]}
    check(len(sticks) == 1 and next(iter(sticks))[0] == "0x0p+0", f"the sticks moved: {sticks}")
    # After the handback the instructor's next move applies.
    check(field(lines[701], "fStickXPos") != "0x0p+0", "the instructor did not take back")
    recorded = read_lines(record)
    check(f"600 {TAB}" in recorded and f"700 {TAB}" in recorded, "the recording lacks the Tabs")
    check(not any(line.startswith(("650:", "699:")) for line in recorded),
          "the instructor's ignored moves were recorded")
    replays_alike(other, tmp, lines, record)


# Handback states reached by scripted student moves: the student takes the
# controls at a frame of the circuit, centres the aileron and climbs (5s2),
# types the keys 100 frames later; the controls go back at the first frame
# after that where the state holds at 10 m or more.  (what, take-over
# frame, keys, the state as a test of height, bank, pitch and heading.)
RESCUES = [
    ("downwind, nose up 30", 600, "", lambda h, bank, pitch, heading: pitch >= 28),
    ("downwind, nose down 30", 600, "88", lambda h, bank, pitch, heading: pitch <= -28),
    ("downwind, banked 60 left", 600, "4444", lambda h, bank, pitch, heading: bank >= 58),
    ("downwind, banked 60 right", 600, "6666", lambda h, bank, pitch, heading: bank >= 58),
    ("downwind, banked 55 and nose down 22", 600, "44448",
     lambda h, bank, pitch, heading: bank >= 55 and pitch <= -22),
    ("downwind, at the top of the climb", 600, "", lambda h, bank, pitch, heading: h >= 19),
    ("upwind, flying away north", 150, "", lambda h, bank, pitch, heading: pitch < 0),
    ("crosswind, banked 55 in the turn", 250, "", lambda h, bank, pitch, heading: bank >= 55),
    ("base, flying east, nose up 28", 1000, "", lambda h, bank, pitch, heading: pitch >= 28),
]


@case
@both_programs
def the_example_instructor_rescues_from_a_table_of_handbacks(program, tmp, other):
    for what, take_over, keys, holds in RESCUES:
        moves = f"0 {TAB}\n1 {TAB}\n{take_over} {TAB}\n{take_over + 1} 5s2\n"
        if keys:
            moves += f"{take_over + 100} {keys}\n"
        _, watched, _ = fly(program, tmp, moves, ["--frames", str(take_over + 300)], name="watch")
        handback = next((k for k in range(take_over + 20, len(watched))
                         if attitude(watched[k])[0] >= 10 and holds(*attitude(watched[k]))), None)
        check(handback is not None, f"{what}: the student's moves never reach the state")
        result, lines, record = fly(program, tmp, moves + f"{handback + 1} {TAB}\n", name="rescue")
        state = ", ".join("%.0f" % v for v in attitude(lines[handback]))
        print(f"{what}: handed back at frame {handback + 1} (height, bank, pitch, heading {state})")
        check(result.returncode == 0, f"{what}: status {result.returncode}: {result.stderr!r}")
        last = json.loads(lines[-1])
        check(last["bQuit"] == 1 and last["bCrash"] == 0 and attitude(lines[-1])[0] == 0,
              f"{what}: not landed at the end (frame {last['frame']}, {result.stderr!r})")
        x, y, _ = (float.fromhex(v) for v in last["pAirplanePosition"])
        check(abs(x - 3.5) < 15 and abs(y) < 60, f"{what}: stopped at {x:.1f}, {y:.1f}, off the runway")
        replays_alike(other, tmp, lines, record)


@case
@alone
def tab_typed_in_the_window_passes_the_controls(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    airplane = write(tmp, "plane.air", AIRPLANE)
    trace, record = os.path.join(tmp, "window.jsonl"), os.path.join(tmp, "window.rec")
    server, number = start_xvfb()
    try:
        env = window_env(number)
        child = subprocess.Popen([program, "--instructor", CIRCUIT, "--trace", trace,
                                  "--record", record, airplane], env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        window = b""
        while not window:
            check(child.poll() is None and time.monotonic() < deadline, "no window")
            window = xdotool(env, "search", "--name", "^wingsim").stdout.split(b"\n")[0]
            time.sleep(0.1)
        xdotool(env, "windowfocus", "--sync", window)
        time.sleep(2)
        for key in ("Tab", "4", "5", "Tab"):
            xdotool(env, "key", key)
            time.sleep(0.5)
        xdotool(env, "key", "q")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}")
    finally:
        server.terminate()
        server.wait(timeout=10)
    lines = read_lines(trace)
    keys = [json.loads(line)["key"] for line in lines if '"key":null' not in line]
    check(keys[:4] == [9, ord("4"), ord("5"), 9], f"keys read: {keys}")
    replays_alike(program, tmp, lines, record)


if __name__ == "__main__":
    sys.exit(main(CASE_SET))
