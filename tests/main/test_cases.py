"""The case registry and command line shared by the program test files.

A test file marks its cases with @case (and @both_programs or @alone for
how ctest runs them) and ends with sys.exit(run_main()):
    FILE --list                          the cases and their kinds
    FILE CASE PROGRAM [OTHER_PROGRAM]    runs one case in a fresh directory
Exit status 0 when the case passes, 77 when it cannot run here.
"""
import sys
import tempfile

SKIP = 77
CASES = {}
# How ctest runs each case (--list prints it): once per program, once with
# both programs, or once per program and alone (the window tests share one
# display).
KINDS = {}


def case(function):
    CASES[function.__name__] = function
    KINDS.setdefault(function.__name__, "each")
    return function


def both_programs(function):
    KINDS[function.__name__] = "both"
    return function


def alone(function):
    KINDS[function.__name__] = "each-alone"
    return function


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run_main():
    if sys.argv[1:] == ["--list"]:
        for name in CASES:
            print(name, KINDS[name])
        return 0
    name, program = sys.argv[1], sys.argv[2]
    extra = sys.argv[3:]
    with tempfile.TemporaryDirectory() as tmp:
        try:
            outcome = CASES[name](program, tmp, *extra)
        except AssertionError as error:
            print(f"FAILED {name}: {error}")
            return 1
    if outcome == SKIP:
        print(f"SKIPPED {name}")
        return SKIP
    print(f"passed {name}")
    return 0
