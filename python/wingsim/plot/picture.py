"""The picture of a flight: its figures against time beside a top view of the
ground track, crashes and resets marked in both."""
from __future__ import annotations

import io
import math
import os
from typing import Any, List, Sequence, Tuple

import matplotlib

matplotlib.use("Agg")  # files only: no display needed
import matplotlib.pyplot as pyplot  # noqa: E402  (after the backend is chosen)

from ..trace import Flight, Vector  # noqa: E402
from . import summary as flight_summary  # noqa: E402
from .output import write_output  # noqa: E402

# The scenery on the ground (x, y in metres), as the world is built.
POLES = [(-50, -20), (-30, -40), (40, -40), (-40, 50)]
MARKERS = [(x, y) for x in (8, 3) for y in (-5, 10, 25, 40)]
CRASH_COLOUR = "tab:red"
RESET_COLOUR = "tab:gray"
# matplotlib's limit and tick arithmetic overflows on spans near the largest
# double; values beyond this are left out as gaps, as infinities are.
DRAWABLE_LIMIT = 1e150


def drawable(value: float) -> float:
    """The value, or NaN (a gap in the line) when it cannot be drawn."""
    return value if -DRAWABLE_LIMIT <= value <= DRAWABLE_LIMIT else math.nan


def _degrees(value: float) -> float:
    return math.degrees(value) if math.isfinite(value) else math.nan


def attitude(flyer: Tuple[Vector, Vector, Vector]) -> Tuple[float, float, float]:
    """Roll, pitch and heading in degrees from the attitude frame.

    Roll is positive with the right wing down, pitch with the nose up;
    heading is 0 along +y (away from the pilot at the start) and 90 along +x.
    Roll and heading run from -180 to 180.
    """
    forward, wing, up = flyer
    pitch = _degrees(math.asin(max(-1.0, min(1.0, forward[2]))))
    roll = _degrees(math.atan2(-wing[2], up[2]))
    heading = _degrees(math.atan2(forward[0], forward[1]))
    return roll, pitch, heading


def _broken_at_wraps(angles: Sequence[float]) -> List[float]:
    """The angles with a gap (one frame left out) where they wrap round, a
    step of over 180 degrees, so the line does not cross the whole panel."""
    out = list(angles)
    for k in range(1, len(angles)):
        if abs(angles[k] - angles[k - 1]) > 180.0:
            out[k] = math.nan
    return out


def _broken_at(values: Sequence[float], breaks: Sequence[int]) -> List[float]:
    """values with a gap before each index in breaks (where a reset jumps)."""
    out = list(values)
    for k in sorted(breaks, reverse=True):
        if k > 0:
            out.insert(k, math.nan)
    return out


def _mark_events(axes: Any, times: Sequence[float], events: flight_summary.Events) -> None:
    for k in events.crashes:
        axes.axvline(times[k], color=CRASH_COLOUR, linewidth=1.0)
    for k in events.resets:
        axes.axvline(times[k], color=RESET_COLOUR, linewidth=1.0, linestyle="--")


def _time_plots(figure: Any, grid: Any, times: Sequence[float], flight: Flight, fps: int,
                events: flight_summary.Events) -> None:
    attitudes = list(zip(*(attitude(f) for f in flight.flyer)))
    panels = [
        ("height (m)", [("height", flight_summary.heights(flight))]),
        ("airspeed (m/s)", [("airspeed", flight_summary.speeds(flight, fps))]),
        ("controls", [(name, [c[k] for c in flight.controls]) for k, name in enumerate(("aileron", "elevator", "throttle"))]),
        ("attitude (°)", [(name, _broken_at_wraps(attitudes[k])) for k, name in enumerate(("roll", "pitch", "heading"))]),
    ]
    first = None
    for row, (label, series) in enumerate(panels):
        axes = figure.add_subplot(grid[row, 0], sharex=first)
        first = first or axes
        for name, values in series:
            values = [drawable(v) for v in values]
            axes.plot(times, values, linewidth=1.0, label=name)
        _mark_events(axes, times, events)
        axes.set_ylabel(label)
        axes.grid(True, linewidth=0.3)
        if len(series) > 1:
            axes.legend(loc="upper right", fontsize="small")
        if row < len(panels) - 1:
            axes.tick_params(labelbottom=False)
    axes.set_xlabel("time (s)")


def _top_view(figure: Any, grid: Any, flight: Flight, events: flight_summary.Events) -> None:
    axes = figure.add_subplot(grid[:, 1])
    xs = [drawable(p[0]) for p in flight.position]
    ys = [drawable(p[1]) for p in flight.position]
    axes.plot(_broken_at(xs, events.resets), _broken_at(ys, events.resets), linewidth=1.0, color="tab:blue",
              label="track")
    axes.scatter(*zip(*MARKERS), marker="s", color="navy", s=16, label="markers")
    axes.scatter(*zip(*POLES), marker="^", color="black", s=24, label="poles")
    axes.scatter([0], [0], marker="*", color="tab:green", s=120, label="pilot", zorder=3)
    axes.scatter([xs[0]], [ys[0]], marker="o", color="tab:blue", s=24, label="start", zorder=3)
    if events.crashes:
        axes.scatter([xs[k] for k in events.crashes], [ys[k] for k in events.crashes], marker="x",
                     color=CRASH_COLOUR, s=60, label="crash", zorder=4)
    if events.resets:
        axes.scatter([xs[k - 1] for k in events.resets if k > 0], [ys[k - 1] for k in events.resets if k > 0],
                     marker="+", color=RESET_COLOUR, s=60, label="reset", zorder=4)
    axes.set_aspect("equal", adjustable="datalim")
    axes.set_xlabel("x (m)")
    axes.set_ylabel("y (m)")
    axes.set_title("ground track, seen from above")
    axes.grid(True, linewidth=0.3)
    axes.legend(loc="best", fontsize="small")


def draw(flight: Flight, fps: int, title: str) -> Any:
    """The whole picture as a matplotlib figure."""
    events = flight_summary.Events(flight)
    times = [k / fps for k in range(len(flight))]
    figure = pyplot.figure(figsize=(13, 8), layout="constrained")
    grid = figure.add_gridspec(4, 2, width_ratios=(3, 2))
    _time_plots(figure, grid, times, flight, fps, events)
    _top_view(figure, grid, flight, events)
    figure.suptitle(title)
    return figure


def save(figure: Any, path: str) -> None:
    """Writes the figure to path, PNG or SVG by its name (see output.py for
    how an existing file, link or FIFO is written); raises OSError."""
    kind = os.path.splitext(path)[1][1:].lower()
    data = io.BytesIO()
    try:
        figure.savefig(data, format=kind, dpi=100)
    finally:
        pyplot.close(figure)
    write_output(path, data.getvalue())
