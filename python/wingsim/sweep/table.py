"""The table of flights: the product of the sweep's axes.

The axes come from the command line (airplane files, autopilots, inputs,
lessons) and from a table file, JSON lines with one setting a line:

    # comment lines and empty lines are skipped
    {"thrust": [0.004, 0.005, 0.006]}
    {"drag": {"from": 0.01, "to": 0.02, "count": 3}}
    {"lesson": [1, 2]}
    {"autopilot": "python3 examples/autopilot/circuit.py"}
    {"repeats": 2}

The seven airplane values (thrust, drag, lift, gravity, aileron, elevator,
zoom) take a number, a list, or a range ({"from", "to"} with "count" or
"step"; the values of a range are rounded to 15 significant digits); the
airplanes they make start from the built-in airplane, with the
values named changed, and come after the airplane files.  "lesson",
"autopilot" and "input" take one value or a list and add to those of the
command line; "repeats" and "frames" one whole number.

The order of the table: airplanes, then lessons, then autopilots, then
inputs, then repeats, each in the order given, the first varying slowest.
"""
from __future__ import annotations

import dataclasses
import itertools
import json
import math
from typing import Any, Dict, Iterator, List, Optional, Sequence, Tuple

AIRPLANE_VALUES = ("thrust", "drag", "lift", "gravity", "aileron", "elevator", "zoom")
# The built-in airplane's values, which the table's airplane values change.
BUILT_IN_AIRPLANE = (0.005, 0.01, 0.001, 0.01, 0.2, 0.1, 256.0)
LIST_SETTINGS = ("lesson", "autopilot", "input")
NUMBER_SETTINGS = ("repeats", "frames")
MOST_RANGE_VALUES = 1_000_000


class TableError(ValueError):
    """A fault in a table file, at its 1-based line."""

    def __init__(self, path: str, line: int, message: str) -> None:
        super().__init__(f"{path}:{line}: {message}")
        self.path = path
        self.line = line
        self.message = message


@dataclasses.dataclass(frozen=True)
class Airplane:
    """An airplane of the table: a file (its text read by the sweep, so a
    worker needs no copy of it), generated values, or the built-in one."""

    label: str  # the file as named, or "" for values and the built-in
    text: Optional[bytes] = None
    values: Optional[Tuple[float, ...]] = None
    error: str = ""  # why the file could not be read

    def file_text(self) -> Optional[bytes]:
        if self.values is not None:
            return "".join(repr(value) + "\n" for value in self.values).encode()
        return self.text


@dataclasses.dataclass(frozen=True)
class Input:
    label: str
    text: Optional[bytes] = None
    error: str = ""


@dataclasses.dataclass(frozen=True)
class Flight:
    """One flight of the table and everything a worker needs to fly it."""

    number: int  # 1-based, in the table's order
    program: str
    airplane: Airplane
    lesson: str
    autopilot: str
    input: Input
    repeat: int
    frames: Optional[int]
    fps: Optional[int]
    timeout: float
    keep_trace: bool


@dataclasses.dataclass
class Axes:
    airplane_files: List[str] = dataclasses.field(default_factory=list)
    airplane_values: Dict[str, List[float]] = dataclasses.field(default_factory=dict)
    lesson: List[str] = dataclasses.field(default_factory=list)
    autopilot: List[str] = dataclasses.field(default_factory=list)
    input: List[str] = dataclasses.field(default_factory=list)
    repeats: int = 1
    frames: Optional[int] = None


def _number(value: Any, name: str) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise ValueError(f"'{name}' needs numbers, not {json.dumps(value)}")
    number = float(value)
    if not math.isfinite(number):
        raise ValueError(f"'{name}' needs finite numbers")
    return number


def _tidy(value: float) -> float:
    """A range's value to 15 significant digits, so 0.003 + 3 * 0.0005 is
    0.0045 and not the 0.0045000000000000005 its roundings add up to."""
    return float(f"{value:.15g}")


def _range(spread: Dict[str, Any], name: str) -> List[float]:
    unknown = sorted(set(spread) - {"from", "to", "count", "step"})
    if unknown:
        raise ValueError(f"a range of '{name}' has no '{unknown[0]}' (from, to, count or step)")
    if "from" not in spread or "to" not in spread or ("count" in spread) == ("step" in spread):
        raise ValueError(f"a range of '{name}' needs 'from', 'to' and one of 'count' and 'step'")
    first, last = _number(spread["from"], name), _number(spread["to"], name)
    if "count" in spread:
        count = spread["count"]
        if isinstance(count, bool) or not isinstance(count, int) or not 1 <= count <= MOST_RANGE_VALUES:
            raise ValueError(f"'count' of '{name}' needs a whole number from 1 to {MOST_RANGE_VALUES}")
        if count == 1:
            return [first]
        return [_tidy(first + (last - first) * k / (count - 1)) for k in range(count)]
    step = _number(spread["step"], name)
    if step <= 0 or last < first:
        raise ValueError(f"a range of '{name}' needs a step above 0 and 'to' not below 'from'")
    steps = math.floor((last - first) / step * (1 + 1e-12))
    if steps >= MOST_RANGE_VALUES:
        raise ValueError(f"a range of '{name}' has more than {MOST_RANGE_VALUES} values")
    return [_tidy(first + step * k) for k in range(steps + 1)]


def _airplane_values(value: Any, name: str) -> List[float]:
    if isinstance(value, dict):
        return _range(value, name)
    if isinstance(value, list):
        if not value:
            raise ValueError(f"'{name}' has an empty list")
        return [_number(v, name) for v in value]
    return [_number(value, name)]


def _texts(value: Any, name: str) -> List[str]:
    values = value if isinstance(value, list) else [value]
    if not values:
        raise ValueError(f"'{name}' has an empty list")
    for v in values:
        if isinstance(v, bool) or not isinstance(v, (str, int)) or v == "":
            raise ValueError(f"'{name}' needs texts{' or lesson numbers' if name == 'lesson' else ''}")
    return [str(v) for v in values]


def _whole(value: Any, name: str) -> int:
    if isinstance(value, bool) or not isinstance(value, int) or value < 1:
        raise ValueError(f"'{name}' needs a whole number above 0")
    return value


def _apply(axes: Axes, name: str, value: Any) -> None:
    if name in AIRPLANE_VALUES:
        axes.airplane_values[name] = _airplane_values(value, name)
    elif name in LIST_SETTINGS:
        getattr(axes, name).extend(_texts(value, name))
    elif name in NUMBER_SETTINGS:
        setattr(axes, name, _whole(value, name))
    else:
        known = ", ".join(AIRPLANE_VALUES + LIST_SETTINGS + NUMBER_SETTINGS)
        raise ValueError(f"unknown setting '{name}' (known: {known})")


def read_table_file(path: str, axes: Axes) -> None:
    """Adds the settings of the table file at path to axes; raises
    TableError (line 0: the file could not be read)."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise TableError(path, 0, f"cannot read: {error.strerror}") from None
    seen: Dict[str, int] = {}
    for number, raw in enumerate(data.split(b"\n"), start=1):
        try:
            line = raw.decode("utf-8").strip()
        except UnicodeDecodeError:
            raise TableError(path, number, "not UTF-8 text") from None
        if not line or line.startswith("#"):
            continue
        try:
            record = json.loads(line)
        except json.JSONDecodeError as error:
            raise TableError(path, number, f"bad JSON: {error.msg} (column {error.colno})") from None
        if not isinstance(record, dict) or not record:
            raise TableError(path, number, 'a line is one JSON object such as {"thrust": [0.004, 0.005]}')
        for name, value in record.items():
            if name in seen:
                raise TableError(path, number, f"'{name}' set again (first on line {seen[name]})")
            seen[name] = number
            try:
                _apply(axes, name, value)
            except ValueError as error:
                raise TableError(path, number, str(error)) from None


def _read(path: str) -> Dict[str, Any]:
    """The file's text, or why it cannot be read, as the keywords of a
    table entry."""
    try:
        with open(path, "rb") as file:
            return {"text": file.read()}
    except OSError as error:
        return {"error": f"cannot read '{path}': {error.strerror}"}


def airplanes(axes: Axes) -> List[Airplane]:
    planes = [Airplane(path, **_read(path)) for path in axes.airplane_files]
    if axes.airplane_values:
        choices = [axes.airplane_values.get(name, [BUILT_IN_AIRPLANE[k]]) for k, name in enumerate(AIRPLANE_VALUES)]
        planes += [Airplane("", values=tuple(values)) for values in itertools.product(*choices)]
    return planes or [Airplane("")]


def flights(axes: Axes, program: str, fps: Optional[int], timeout: float, keep_traces: bool) -> Iterator[Flight]:
    """The flights of the table, in its order."""
    inputs = [Input(path, **_read(path)) for path in axes.input] or [Input("")]
    product = itertools.product(airplanes(axes), axes.lesson or [""], axes.autopilot or [""], inputs,
                                range(1, axes.repeats + 1))
    for number, (airplane, lesson, autopilot, input_, repeat) in enumerate(product, start=1):
        yield Flight(number, program, airplane, lesson, autopilot, input_, repeat, axes.frames, fps, timeout,
                     keep_traces)


def count(axes: Axes) -> int:
    planes = len(axes.airplane_files)
    if axes.airplane_values:
        planes += math.prod(len(v) for v in axes.airplane_values.values())
    return (max(planes, 1) * max(len(axes.lesson), 1) * max(len(axes.autopilot), 1) * max(len(axes.input), 1)
            * axes.repeats)


def value_columns(airplane: Airplane) -> Sequence[Optional[float]]:
    return airplane.values if airplane.values is not None else (None,) * len(AIRPLANE_VALUES)
