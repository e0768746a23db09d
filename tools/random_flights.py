"""Random flights over every kind of airplane: the airplanes of the soak
test (tests/hardening/airplanes.h: default, boundary, zero, negative and
huge) and random input scripts, for the soak test and for comparing builds
(tools/compare_flights.py) and for trying autopilots on hostile airplanes.
"""
import random
from typing import Dict

AIRPLANES: Dict[str, str] = {
    "default": "0.005 0.01 0.001 0.01 0.2 0.1 256",
    "drag_one": "0.005 1 0.001 0.01 0.2 0.1 256",
    "zoom_zero": "0.005 0.01 0.001 0.01 0.2 0.1 0",
    "zoom_huge": "0.005 0.01 0.001 0.01 0.2 0.1 1e300",
    "gravity_negative": "0.005 0.01 0.001 -0.01 0.2 0.1 256",
    "all_zero": "0 0 0 0 0 0 0",
    "all_huge": "1e300 1e300 1e300 1e300 1e300 1e300 1e300",
    "all_negative_huge": "-1e300 -1e300 -1e300 -1e300 -1e300 -1e300 -1e300",
    "powerful_no_drag": "10 0 0.5 0.01 50 20 256",
    "tiny": "5e-324 5e-324 5e-324 5e-324 5e-324 5e-324 5e-324",
}


def airplane_text(values: str) -> str:
    """An airplane file's text from one of AIRPLANES' values: one value a line."""
    return "\n".join(values.split()) + "\n"


def key_script(frames: int, seed: int) -> str:
    """A key on about a third of the frames: the control keys, resets and
    zooms, and now and then any byte (never the quit key)."""
    rng = random.Random(seed)
    keys = list("4444666688882222555aaazzzsx+-i")
    lines = ["0 y"]
    for frame in range(1, frames, 3):
        if rng.random() < 0.02:
            byte = rng.choice([b for b in range(256) if b != ord("q")])
            lines.append(f"{frame} \\x{byte:02x}")
        else:
            key = rng.choice(keys)
            lines.append(f"{frame} {key}")
    return "\n".join(lines) + "\n"


def script_with_controls(frames: int, seed: int) -> str:
    """The soak test's keys, and on some frames a device setting a control
    to a random value."""
    rng = random.Random(seed)
    lines = key_script(frames, seed).splitlines()
    moves = []
    for frame in range(5, frames, 97):
        control = rng.choice(["aileron", "elevator", "throttle"])
        moves.append((frame, f"{frame}:{control} {rng.uniform(-1, 1):.6f}"))
    keyed = [(int(line.split()[0]), line) for line in lines]
    merged = sorted(keyed + moves, key=lambda pair: pair[0])
    return "\n".join(line for _, line in merged) + "\n"
