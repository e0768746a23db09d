"""The figures of a flight, computed from its trace.

One world unit is one metre and every speed in a trace is per frame, so the
frame rate turns frames into seconds and speeds into metres per second.

- height: pAirplanePosition.z + 1.8, where 1.8 is the binary32 value the
  simulation stores for the resting height (0x1.ccccccp+0), so an airplane
  resting on the ground is at exactly 0;
- in the air: height > 0;
- take-off: a frame in the air after one that was not;
- landing: a frame not in the air after one that was, without a crash (the
  frame's bCrash is 0);
- crash: a frame with bCrash 1 after one with 0;
- reset: a frame whose key is 'i' or 'I';
- distance: the horizontal distance from the pilot, who stands at the
  origin;
- speed: the length of vSpeedVector times the frame rate.

A reset puts the airplane back on the ground at once: that frame counts as
a reset only, not also as a landing or a take-off.
"""
from __future__ import annotations

import math
from typing import Any, Dict, List, Sequence

from ..trace import GROUND_Z as RESTING_Z
from ..trace import Track

RESET_KEYS = (ord("i"), ord("I"))


def heights(flight: Track) -> List[float]:
    return [position[2] - RESTING_Z for position in flight.position]


def distances(flight: Track) -> List[float]:
    return [math.hypot(position[0], position[1]) for position in flight.position]


def speeds(flight: Track, fps: int) -> List[float]:
    return [math.sqrt(x * x + y * y + z * z) * fps for x, y, z in flight.speed]


def _rises(flags: Sequence[bool]) -> List[int]:
    """Indices of the frames where flags turns from false to true."""
    return [k for k in range(1, len(flags)) if flags[k] and not flags[k - 1]]


class Events:
    """The frame indices of take-offs, landings, crashes and resets."""

    def __init__(self, flight: Track) -> None:
        airborne = [h > 0 for h in heights(flight)]
        self.airborne_frames = sum(airborne)
        self.resets = [k for k, key in enumerate(flight.key) if key in RESET_KEYS]
        reset = set(self.resets)
        self.crashes = _rises(flight.crashed)
        self.takeoffs = [k for k in _rises(airborne) if k not in reset]
        grounded = [not a for a in airborne]
        self.landings = [k for k in _rises(grounded) if k not in reset and not flight.crashed[k]]


def _largest(values: Sequence[float]) -> float:
    # NaN (a degenerate state) is no figure: max() would keep whichever came first.
    finite = [v for v in values if not math.isnan(v)]
    return max(finite) if finite else 0.0


def summarise(flight: Track, fps: int) -> Dict[str, Any]:
    """The summary as one dict, in the order the keys are printed."""
    events = Events(flight)
    return {
        "frames": len(flight),
        "seconds": len(flight) / fps,
        "airborne_seconds": events.airborne_frames / fps,
        "takeoffs": len(events.takeoffs),
        "landings": len(events.landings),
        "crashes": len(events.crashes),
        "resets": len(events.resets),
        "max_height": _largest(heights(flight)),
        "max_distance": _largest(distances(flight)),
        "top_speed": _largest(speeds(flight, fps)),
    }


def as_json(summary: Dict[str, Any]) -> Dict[str, Any]:
    """The summary with an infinite figure (an airplane the simulation lets
    fly off to infinity) as None, JSON's null: JSON has no infinity."""
    return {name: None if isinstance(value, float) and not math.isfinite(value) else value
            for name, value in summary.items()}


def _figure(value: float) -> str:
    """A figure for people: tenths, powers of ten when huge, or 'infinite'."""
    if math.isinf(value):
        return "infinite" if value > 0 else "-infinite"
    return f"{value:.1f}" if abs(value) < 1e9 else f"{value:.3g}"


def _clock(seconds: float) -> str:
    # Rounded to tenths first, so 59.96 s shows as 1:00.0, not 0:60.0.
    minutes, tenths = divmod(round(seconds * 10), 600)
    return f"{minutes}:{tenths / 10:04.1f}"


def format_table(summary: Dict[str, Any], fps: int) -> str:
    """The summary as a table for people."""
    frames = summary["frames"]
    speed = summary["top_speed"]
    rows = [
        ("flight time", f"{_clock(summary['seconds'])}  ({frames} {'frame' if frames == 1 else 'frames'} at {fps} fps)"),
        ("time in the air", _clock(summary["airborne_seconds"])),
        ("take-offs", str(summary["takeoffs"])),
        ("landings", str(summary["landings"])),
        ("crashes", str(summary["crashes"])),
        ("resets", str(summary["resets"])),
        ("greatest height", f"{_figure(summary['max_height'])} m"),
        ("greatest distance", f"{_figure(summary['max_distance'])} m"),
        ("top speed", f"{_figure(speed)} m/s  ({_figure(speed * 3.6)} km/h)"),
    ]
    width = max(len(name) for name, _ in rows)
    return "".join(f"{name:<{width}}  {value}\n" for name, value in rows)
