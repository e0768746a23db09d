#!/usr/bin/env python3
"""Lessons: the verdicts of their rules, flown live and replayed from the
recording, in both programs; lesson files with faults; the list and the
lessons passed.

Usage: lesson_tests.py CASE PROGRAM [OTHER_PROGRAM]
"""
import os
import sys

import program_tests
from program_tests import check, run, write

CASE_SET = program_tests.CaseSet()
case, both_programs = CASE_SET.case, CASE_SET.both_programs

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


if __name__ == "__main__":
    sys.exit(program_tests.main(CASE_SET))
