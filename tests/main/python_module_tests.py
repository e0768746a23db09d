#!/usr/bin/env python3
"""The Python module and the example autopilot flown by the programs: the
example's circuit, its refusal of airplanes it cannot fly, Link.start and
FlightEnv.

Usage: python_module_tests.py CASE PROGRAM [OTHER_PROGRAM]
"""
import json
import os
import shlex
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CIRCUIT = os.path.join(REPO, "examples", "autopilot", "circuit.py")
sys.path.insert(0, os.path.join(REPO, "python"))
sys.path.insert(0, os.path.join(REPO, "tools"))

import program_runner  # noqa: E402
from program_runner import check, read_lines  # noqa: E402
from random_flights import AIRPLANES, airplane_text  # noqa: E402

CASE_SET = program_runner.CaseSet()
case, both_programs = CASE_SET.case, CASE_SET.both_programs


def run(program, args, timeout=120):
    return subprocess.run([program, "--headless"] + args, input=b"y", capture_output=True,
                          timeout=timeout)


def fly_circuit(program, tmp, airplane):
    trace = os.path.join(tmp, os.path.basename(program) + ".jsonl")
    args = ["--autopilot", shlex.join([sys.executable, CIRCUIT]), "--trace", trace]
    result = run(program, args + ([airplane] if airplane else []))
    check(result.returncode == 0, f"{program}: status {result.returncode}: {result.stderr!r}")
    with open(trace, "rb") as f:
        return f.read()


def check_circuit(trace, name):
    from wingsim import parse_trace_line
    frames = [parse_trace_line(line) for line in trace.splitlines()]
    check(not any(f.crashed for f in frames), f"{name}: crashed")
    highest = max(f.height for f in frames)
    check(highest > 5.0, f"{name}: only {highest:.2f} m high")
    airborne = [f.frame for f in frames if not f.on_ground]
    check(airborne, f"{name}: never left the ground")
    check(frames[airborne[-1] + 1].on_ground, f"{name}: not landed")
    last = frames[-1]
    check(last.quit and last.on_ground and last.airspeed < 0.002, f"{name}: not at rest")
    x, y, _ = last.position
    check(abs(x) < 15 and abs(y) < 40, f"{name}: came to rest at {x:.1f}, {y:.1f}")


@case
@both_programs
def example_autopilot_flies_a_circuit_and_lands(program, tmp, other):
    for airplane in (None, os.path.join(REPO, "examples", "glider.air")):
        name = os.path.basename(airplane or "the built-in airplane")
        first, second = fly_circuit(program, tmp, airplane), fly_circuit(other, tmp, airplane)
        check(first == second, f"{name}: the two programs flew different flights")
        check_circuit(first, name)


@case
def example_autopilot_quits_on_airplanes_it_cannot_fly(program, tmp):
    # Run isolated (-I: no PYTHONPATH, no script folder on the path): the
    # example finds the module beside itself.
    refused = {"drag_one", "gravity_negative", "all_zero", "all_huge", "all_negative_huge",
               "powerful_no_drag", "tiny"}
    for name, values in AIRPLANES.items():
        airplane = os.path.join(tmp, name + ".air")
        with open(airplane, "w") as f:
            f.write(airplane_text(values))
        trace = os.path.join(tmp, "trace.jsonl")
        result = subprocess.run([program, "--headless", "--frames", "6000", "--trace", trace, "--autopilot",
                                 shlex.join([sys.executable, "-I", CIRCUIT]), airplane],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        check(result.returncode == 0, f"{name}: status {result.returncode}: {result.stderr!r}")
        if name in refused:
            check(result.stderr.startswith(b"circuit: cannot fly this airplane: its "), f"{name}: {result.stderr!r}")
            check(json.loads(read_lines(trace)[-1])["bQuit"] == 1, f"{name}: no quit")
        else:
            check(result.stderr == b"", f"{name}: {result.stderr!r}")


@case
def python_link_and_environment(program, tmp):
    from wingsim import FlightEnv, Link
    trace = os.path.join(tmp, "trace.jsonl")
    with Link.start(program, args=("--trace", trace)) as link:
        check(link.hello.program == os.path.basename(program), f"hello: {link.hello.program}")
        lines = [link.step(throttle=1.0).line for _ in range(50)]
        link.send(quit=True)
        lines.append(link.receive().line)
    with open(trace, "rb") as f:
        check(f.read() == b"".join(lines), "the link's lines differ from the trace")
    env = FlightEnv(program, max_steps=100)
    try:
        first, _ = env.reset()
        steps = [env.step((0.0, -0.3, 1.0)) for _ in range(100)]
        check(steps[-1][3] and not steps[-1][2], "truncated after max_steps")
        again, _ = env.reset()
        check(again == first, "reset gives the same start")
        check(env.step((0.0, -0.3, 1.0))[0] == steps[0][0], "the same action, the same step")
    finally:
        env.close()


@case
def python_link_refuses_an_airplane_file_it_cannot_read(program, tmp):
    from wingsim import FlightEnv, Link
    trace = os.path.join(tmp, "trace.jsonl")
    for airplane, error in ((os.path.join(tmp, "missing.air"), FileNotFoundError), (tmp, IsADirectoryError)):
        for start in (lambda: Link.start(program, airplane, args=("--trace", trace)),
                      lambda: FlightEnv(program, airplane, args=("--trace", trace)).reset()):
            try:
                start().close()
                check(False, f"{airplane}: it flew")
            except error:
                pass
            check(not os.path.exists(trace), f"{airplane}: the program was started")


if __name__ == "__main__":
    sys.exit(program_runner.main(CASE_SET))
