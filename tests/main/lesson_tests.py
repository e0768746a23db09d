#!/usr/bin/env python3
"""Lessons: the verdicts of their rules, flown live and replayed from the
recording, in both programs; lesson files with faults; the list and the
lessons passed.

Usage: lesson_tests.py CASE PROGRAM [OTHER_PROGRAM]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from program_runner import (SKIP, CaseSet, check, main, run, start_xvfb, window_env, write,
                            xdotool)

CASE_SET = CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CIRCUIT = f"python3 {os.path.join(ROOT, 'examples', 'autopilot', 'circuit.py')}"
AIRPLANE = "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n"


def verdict(result, lesson):
    """The verdict line of a run's standard output."""
    prefix = f"lesson {lesson}: "
    lines = [line for line in result.stdout.decode().splitlines()
             if line.startswith(prefix + "passed") or line.startswith(prefix + "failed: ")]
    check(len(lines) == 1, f"expected one verdict, got {result.stdout!r} {result.stderr!r}")
    return lines[0]


def fly(program, lesson, args, airplane):
    return run(program, ["--headless", "--lesson", str(lesson)] + args + [airplane], timeout=120)


def judged_alike(program, other, tmp, lesson, args, airplane):
    """Flies the lesson with args, recording it, and judges the recording
    again in the other program; returns the verdict both gave."""
    record = os.path.join(tmp, "flight.keys")
    live = fly(program, lesson, args + ["--record", record], airplane)
    again = fly(other, lesson, ["--input", record], airplane)
    first, second = verdict(live, lesson), verdict(again, lesson)
    check(first == second, f"live: {first!r}, from the recording: {second!r}")
    return first


# Lesson 1's rules, one flight each: (script, how the verdict begins).
LESSON_ONE = [
    ("0 x\n1 s\n60 222\n900:end\n", "lesson 1: passed (0:08.6, height 10.0 m"),
    ("0 x\n1 s\n60 22\n90 8888888\n900:end\n", "lesson 1: failed: crashed (0:05.6"),
    ("0 x\n1 s\n60 2\n1900:end\n", "lesson 1: failed: not above 10 m within 60 s (1:00.0"),
    ("0 x\n1 s\n60 22\n100 i\n900:end\n", "lesson 1: failed: the flight was reset (0:03.4"),
    ("0 x\n1 s\n60 22\n100 q\n", "lesson 1: failed: the flight ended before the lesson was done"),
]


@case
@both_programs
def lesson_one_judges_each_rule_alike_live_and_replayed(program, tmp, other):
    airplane = write(tmp, "plane.air", AIRPLANE)
    for script, expected in LESSON_ONE:
        keys = write(tmp, "keys.txt", script)
        got = judged_alike(program, other, tmp, 1, ["--input", keys], airplane)
        check(got.startswith(expected), f"{script!r}: {got!r}, expected {expected!r}")
    # Flown by a program, replayed without it.
    got = judged_alike(program, other, tmp, 1, ["--autopilot", CIRCUIT], airplane)
    check(got.startswith("lesson 1: passed"), got)


def student(mode):
    return f"python3 {os.path.join(HERE, 'lesson_student.py')} {mode}"


# The lessons after an instructor's flight, a flight for each rule: (lesson,
# the student: an autopilot or keys from the handover on, how the verdict
# begins).
LESSONS_IN_THE_AIR = [
    (2, student("level"), "lesson 2: passed (0:15.0"),
    (2, "600 88888888\n", "lesson 2: failed: crashed"),
    (2, "600 44\n620 66\n", "lesson 2: failed: not 15 s straight and level within 60 s"),
    (3, student("left"), "lesson 3: passed"),
    (3, "780 888\n", "lesson 3: failed: came down below 3 m"),
    (3, "", "lesson 3: failed: not turned back within 30 s"),
    (4, student("level"), "lesson 4: passed"),
    (4, "1110 8888\n", "lesson 4: failed: crashed"),
    (4, "", "lesson 4: failed: it touched the ground"),
    (4, "1110 s\n", "lesson 4: failed: banked more than 45 deg"),
    (4, "1110 aa\n", "lesson 4: failed: not past you within 30 s"),
    (5, student("around"), "lesson 5: passed"),
    (5, "600 5444\n", "lesson 5: failed: came down below 3 m"),
    (5, "600 5\n", "lesson 5: failed: flew more than 200 m away"),
    (5, student("left"), "lesson 5: failed: not once round within 2 minutes"),
    (6, CIRCUIT, "lesson 6: passed"),
    (6, "990 x\n", "lesson 6: failed: crashed (0:03.9, touchdown_speed none"),
    (6, student("level"), "lesson 6: failed: not stopped within 90 s"),
]


@case
@both_programs
def lessons_in_the_air_judge_each_rule_alike_live_and_replayed(program, tmp, other):
    airplane = write(tmp, "plane.air", AIRPLANE)
    for lesson, flier, expected in LESSONS_IN_THE_AIR:
        if flier.startswith("python3"):
            args = ["--autopilot", flier, "--frames", "5000"]
        else:
            args = ["--input", write(tmp, "keys.txt", f"0 x\n{flier}5000:end\n")]
        got = judged_alike(program, other, tmp, lesson, args, airplane)
        check(got.startswith(expected), f"lesson {lesson}, {flier!r}: {got!r}, expected {expected!r}")


@case
def the_status_line_says_who_flies_and_how_the_lesson_goes(program, tmp):
    airplane = write(tmp, "plane.air", AIRPLANE)
    status = os.path.join(tmp, "status.txt")
    keys = write(tmp, "keys.txt", "0 x\n1200:end\n")
    result = fly(program, 2, ["--input", keys, "--status", status], airplane)
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    with open(status) as f:
        lesson = [line.split("  |  ")[-1] for line in f.read().splitlines()]
    check(lesson[0] == lesson[599] == "Lesson 2: the instructor flies - Enter: skip to your turn",
          f"{lesson[0]!r}, {lesson[599]!r}")
    check(lesson[650].startswith("Lesson 2: you have the controls! Straight and level - step 1/1"),
          f"{lesson[650]!r}")
    check(lesson[800] == "Lesson 2: Straight and level - step 1/1 - 0:06.7", f"{lesson[800]!r}")
    check(lesson[-1] == "Lesson 2: PASSED at 0:15.0", f"{lesson[-1]!r}")


# The touchdown's figures, on the example circuit's landing (2.7 m/s at
# x 3.7, y -1.6): a club's landing lesson with one tight rule each.
TOUCHDOWN_RULES = [
    ("touchdown_speed > 2", "lesson {}: failed: too fast (", "touchdown_speed 2.7 m/s"),
    ("touchdown_x > 3.6", "lesson {}: failed: too far right (", "touchdown_x 3.7 m"),
    ("touchdown_y > -2", "lesson {}: failed: too long (", "touchdown_y -1.6 m"),
    ("touchdown_y < -2", "lesson {}: passed (", "touchdown_y -1.6 m"),
]


@case
def touchdown_figures_judge_a_club_landing_lesson(program, tmp):
    airplane = write(tmp, "plane.air", AIRPLANE)
    circuit_keys = os.path.join(ROOT, "data", "lessons", "circuit.keys")
    for rule, expected, figure in TOUCHDOWN_RULES:
        reason = expected.split("failed: ")[1][:-2] if "failed" in expected else "no"
        lesson = write(tmp, "landing.lesson",
                       f"title Landing\ngoal Land\nstart after {circuit_keys} until 989\n"
                       f"fail {rule} : {reason}\nreach ground > 0 and speed < 0.5 : stopped\n"
                       "report touchdown_speed touchdown_x touchdown_y\n")
        got = verdict(fly(program, lesson, ["--autopilot", CIRCUIT], airplane), lesson)
        check(got.startswith(expected.format(lesson)) and figure in got, f"{rule}: {got!r}")


# A lesson file with one fault each: (text, the message's line and words).
GOOD = "title T\ngoal G\nstart runway\nreach height > 10 : up\n"
BAD_LESSONS = [
    ("title T\ngoal G\nstart runway\n", ":3: the lesson has no 'reach' line"),
    ("goal G\nstart runway\nreach height > 1 : up\n", ":3: the lesson has no 'title' line"),
    ("title T\nstart runway\nreach height > 1 : up\n", ":3: the lesson has no 'goal' line"),
    ("title T\ngoal G\nreach height > 1 : up\n", ":3: the lesson has no 'start' line"),
    (GOOD + "title U\n", ":5: a second 'title' line"),
    (GOOD + "fly high\n", ":5: 'fly' is no lesson line"),
    (GOOD + "fail altitude > 3 : no\n", ":5: 'altitude' is no figure"),
    (GOOD + "fail height = 3 : no\n", ":5: expected <, <=, > or >= after the figure, not '='"),
    (GOOD + "fail height > three : no\n", ":5: bad value"),
    (GOOD + "fail height > 3\n", ":5: expected ': TEXT' after the conditions"),
    (GOOD + "fail height > 3 :\n", ":5: expected the text after 'text'"),
    (GOOD + "fail height > 3 or speed < 2 : no\n", ":5: expected 'and', 'for' or ':'"),
    (GOOD + "fail height > 3 for 0 : no\n", ":5: 'for' takes seconds above 0"),
    (GOOD + "fail height > 3 for 2 and speed > 1 : no\n", ":5: expected ':' after the seconds"),
    (GOOD + "fail " + " and ".join(["height > 1"] * 5) + " : no\n", ":5: more than 4 conditions"),
    (GOOD + "start runway\n", ":5: a second 'start' line"),
    (GOOD + "report\n", ":5: expected the figures after 'report'"),
    ("title T\ngoal G\nstart after\nreach height > 1 : up\n",
     ":3: expected the instructor's recording after 'start after'"),
    ("title T\ngoal G\nstart after missing.keys\nreach height > 1 : up\n",
     "missing.keys: cannot open input file"),
    ("title T\ngoal G\nstart after flight.keys\nreach height > 1 : up\n",
     "flight.keys: the instructor's flight must end with a line 'FRAME:end'"),
    ("title T\ngoal G\nstart after broken.keys\nreach height > 1 : up\n", "broken.keys:2: "),
]


@case
def bad_lesson_files_are_reported_before_the_run(program, tmp):
    airplane = write(tmp, "plane.air", AIRPLANE)
    write(tmp, "flight.keys", "0 x\n10 s\n")
    write(tmp, "broken.keys", "0 x\nten s\n9:end\n")
    keys = write(tmp, "keys.txt", "0 x\n")
    for text, needle in BAD_LESSONS:
        lesson = write(tmp, "club.lesson", text)
        result = fly(program, lesson, ["--input", keys], airplane)
        message = result.stderr.decode()
        check(result.returncode == 2 and needle in message,
              f"{text!r}: status {result.returncode}, {message!r}, expected {needle!r}")
        if needle.startswith(":"):
            check(lesson + needle in message, f"{message!r} does not name {lesson}")
    result = fly(program, "77", ["--input", keys], airplane)
    check(result.returncode == 2 and b"there is no lesson 77" in result.stderr, f"{result.stderr!r}")
    # A good file of one's own flies, named by its path in the verdict.
    lesson = write(tmp, "club.lesson", GOOD)
    result = fly(program, lesson, ["--input", write(tmp, "k.txt", "0 x\n1 s\n60 222\n900:end\n")],
                 airplane)
    check(verdict(result, lesson).startswith(f"lesson {lesson}: passed"), f"{result.stdout!r}")


@case
def lessons_are_listed_with_the_ones_passed(program, tmp):
    state = os.path.join(tmp, "state")
    env = dict(os.environ, XDG_STATE_HOME=state)
    listed = run(program, ["--lessons"], env=env)
    lines = listed.stdout.decode().splitlines()
    check(listed.returncode == 0 and lines[0].startswith("1  Take-off and climb"), f"{lines}")
    check(not any("(passed)" in line for line in lines), "a lesson passed in a fresh state")
    os.makedirs(os.path.join(state, "wingsim"))
    write(os.path.join(state, "wingsim"), "lessons-passed", "1\n")
    lines = run(program, ["--lessons"], env=env).stdout.decode().splitlines()
    check(lines[0].endswith("(passed)"), f"{lines}")
    # A record that cannot be read is reported, never fatal.
    os.remove(os.path.join(state, "wingsim", "lessons-passed"))
    os.mkdir(os.path.join(state, "wingsim", "lessons-passed"))
    listed = run(program, ["--lessons"], env=env)
    check(listed.returncode == 0 and b"cannot read" in listed.stderr, f"{listed.stderr!r}")
    check(listed.stdout.decode().splitlines()[0].startswith("1  "), "no list")


def open_lesson_window(program, env, args):
    """The program in a window; returns (process, window id, its standard
    output as a file read so far by output_of)."""
    output = tempfile.TemporaryFile()
    child = subprocess.Popen([program] + args, env=env, stdin=subprocess.DEVNULL, stdout=output,
                             stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 20
    window = b""
    while not window:
        check(child.poll() is None and time.monotonic() < deadline, "no window")
        window = xdotool(env, "search", "--name", "^wingsim").stdout.split(b"\n")[0]
        time.sleep(0.1)
    xdotool(env, "windowfocus", "--sync", window)
    return child, window, output


def output_of(output):
    output.seek(0)
    return output.read().decode()


def wait_for_output(output, needle, seconds):
    deadline = time.monotonic() + seconds
    while needle not in output_of(output):
        check(time.monotonic() < deadline, f"no {needle!r} in {output_of(output)!r}")
        time.sleep(0.1)


@case
@alone
def lessons_fly_in_the_window_and_the_ones_passed_are_kept(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    airplane = write(tmp, "plane.air", AIRPLANE)
    state = os.path.join(tmp, "state")
    server, number = start_xvfb()
    try:
        env = dict(window_env(number), XDG_STATE_HOME=state)
        record = os.path.join(tmp, "lesson1.keys")
        child, _, output = open_lesson_window(program, env, ["--lesson", "1", "--record", record,
                                                            airplane])
        time.sleep(0.5)
        for keys, pause in ((["x"], 0.3), (["s"], 2.5), (["2", "2", "2"], 0.1)):
            xdotool(env, "key", "--delay", "100", *keys)
            time.sleep(pause)
        wait_for_output(output, "lesson 1: passed", 30)
        xdotool(env, "key", "q")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}: {output_of(output)!r}")
        with open(os.path.join(state, "wingsim", "lessons-passed")) as f:
            check(f.read() == "1\n", "lesson 1 is not kept as passed")
        listed = run(program, ["--lessons"], env=env).stdout.decode().splitlines()
        check(listed[0].endswith("(passed)") and "(passed)" not in listed[2], f"{listed}")
        # The window's recording judged again headless: the same verdict.
        live = [line for line in output_of(output).splitlines() if "passed" in line]
        again = fly(program, 1, ["--input", record], airplane)
        check(verdict(again, 1) == live[0], f"{live} against {again.stdout!r}")
        # A lesson after the instructor's flight: Enter skips to the
        # handover at once (the flight itself lasts 20 s).
        child, _, output = open_lesson_window(program, env, ["--lesson", "2", airplane])
        time.sleep(0.5)
        started = time.monotonic()
        xdotool(env, "key", "Return")
        wait_for_output(output, "lesson 2: you have the controls", 10)
        check(time.monotonic() - started < 10, "the skip took as long as the flight")
        xdotool(env, "key", "q")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}")
        check("lesson 2: failed: the flight ended before the lesson was done" in output_of(output),
              f"{output_of(output)!r}")
        # q during the instructor's flight ends the run; its recording, judged
        # again, ends there too.
        record = os.path.join(tmp, "lesson3.keys")
        child, _, output = open_lesson_window(program, env, ["--lesson", "3", "--record", record,
                                                            airplane])
        time.sleep(1.0)
        xdotool(env, "key", "q")
        check(child.wait(timeout=20) == 0, f"q in the instructor's flight: status {child.returncode}")
        live = [line for line in output_of(output).splitlines() if "failed" in line]
        again = fly(program, 3, ["--input", record], airplane)
        check(again.returncode == 0 and live == [verdict(again, 3)], f"{live} against {again!r}")
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main(CASE_SET))
