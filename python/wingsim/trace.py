"""Reading a flight trace: one JSON object per frame, as the programs'
--trace (and the autopilot link) write it, with the floating values as
exact hexadecimal texts, read with float.fromhex so a Python float holds
exactly the value the simulation has.

One reader for all users: the link reads one line at a time into a Frame
(parse_frame), the plot tool a whole file into a Flight (read_trace), and a
sweep, which wants only a flight's summary, what a summary needs into a
Track (read_track: a file of lines of the shape the programs write is read
with one scan, the fields a Track holds checked in full).  Each field read
is checked, so a line that is not a trace line says what is wrong, and a
file names its line.
"""
from __future__ import annotations

import json
import math
import re
from typing import Any, Dict, Iterable, Iterator, List, Optional, Tuple, Union

from .trace_file import read_into_buffer, trace_data

Vector = Tuple[float, float, float]
Line = Union[str, bytes]

# The ground is 1.8 below the pilot's eye, which is at z = 0: the binary32
# nearest -1.8, where a resting airplane's reference point is.
GROUND_Z = float.fromhex("-0x1.ccccccp+0")


class TraceError(ValueError):
    """A trace that cannot be read; line is 1-based (0: the file as a whole)."""

    def __init__(self, line: int, message: str) -> None:
        super().__init__(message)
        self.line = line
        self.message = message


class Frame:
    """One trace line: the state after a frame was drawn.

    Plain values: ints, bools, floats and tuples of three floats.  The
    trace's own fields are all in `fields` (the decoded JSON object, with
    the hexadecimal strings as they came) and the line itself in `line`.
    """

    __slots__ = ("frame", "key", "aileron", "elevator", "throttle", "drag", "zoom", "crashed",
                 "quit", "position", "speed", "forward", "right", "up", "line", "_fields")

    frame: int
    key: Optional[int]
    aileron: float
    elevator: float
    throttle: float
    drag: float
    zoom: float
    crashed: bool
    quit: bool
    position: Vector
    speed: Vector
    forward: Vector
    right: Vector
    up: Vector
    line: Line

    @property
    def fields(self) -> Any:
        """The whole line decoded, the screen results included."""
        if self._fields is None:
            self._fields = json.loads(self.line)
        return self._fields

    @property
    def height(self) -> float:
        """Height of the airplane above the ground."""
        return self.position[2] - GROUND_Z

    @property
    def airspeed(self) -> float:
        return math.sqrt(sum(c * c for c in self.speed))

    @property
    def on_ground(self) -> bool:
        return self.position[2] == GROUND_Z

    @property
    def controls(self) -> Vector:
        """(aileron, elevator, throttle)."""
        return (self.aileron, self.elevator, self.throttle)

    @property
    def flyer(self) -> Tuple[Vector, Vector, Vector]:
        """The attitude frame: forward, right wing, up."""
        return (self.forward, self.right, self.up)

    def __repr__(self) -> str:
        names = [name for name in self.__slots__ if name not in ("line", "_fields")]
        return "Frame(%s)" % ", ".join("%s=%r" % (name, getattr(self, name)) for name in names)


def _hex_number(value: Any, field: str) -> float:
    if not isinstance(value, str):
        raise ValueError(f"'{field}' is not a hexadecimal float text")
    try:
        return float.fromhex(value)
    except (ValueError, OverflowError):
        raise ValueError(f"'{field}' is not a hexadecimal float: {value!r}") from None


def _hex_vector(value: Any, field: str) -> Vector:
    if not isinstance(value, list) or len(value) != 3:
        raise ValueError(f"'{field}' is not a list of three numbers")
    return (_hex_number(value[0], field), _hex_number(value[1], field), _hex_number(value[2], field))


def _whole_number(value: Any, field: str) -> int:
    # JSON true and false are Python bools, which are ints: refuse them.
    if not isinstance(value, int) or isinstance(value, bool):
        raise ValueError(f"'{field}' is not a whole number")
    return value


def _field(record: dict, name: str) -> Any:
    if name not in record:
        raise ValueError(f"missing field '{name}'")
    return record[name]


def _key(value: Any) -> Optional[int]:
    if value is None:
        return None
    key = _whole_number(value, "key")
    if not 0 <= key <= 255:
        raise ValueError(f"'key' is not a byte: {key}")
    return key


def _flag(value: Any, field: str) -> bool:
    flag = _whole_number(value, field)
    if flag not in (0, 1):
        raise ValueError(f"'{field}' is neither 0 nor 1: {flag}")
    return flag == 1


def frame_of_record(record: Any, line: Line = "") -> Frame:
    """A Frame from one decoded trace line; raises ValueError saying what is wrong."""
    if not isinstance(record, dict):
        raise ValueError("not a JSON object")
    frame = Frame()
    frame.frame = _whole_number(_field(record, "frame"), "frame")
    frame.key = _key(_field(record, "key"))
    frame.crashed = _flag(_field(record, "bCrash"), "bCrash")
    frame.position = _hex_vector(_field(record, "pAirplanePosition"), "pAirplanePosition")
    frame.speed = _hex_vector(_field(record, "vSpeedVector"), "vSpeedVector")
    flyer = _field(record, "aFlyer")
    if not isinstance(flyer, list) or len(flyer) != 3:
        raise ValueError("'aFlyer' is not a list of three vectors")
    frame.forward, frame.right, frame.up = (_hex_vector(v, "aFlyer") for v in flyer)
    frame.aileron = _hex_number(_field(record, "fStickXPos"), "fStickXPos")
    frame.elevator = _hex_number(_field(record, "fStickYPos"), "fStickYPos")
    frame.throttle = _hex_number(_field(record, "fEnginePower"), "fEnginePower")
    frame.drag = _hex_number(_field(record, "fB"), "fB")
    frame.zoom = _hex_number(_field(record, "fG"), "fG")
    frame.quit = _flag(_field(record, "bQuit"), "bQuit")
    frame.line = line
    frame._fields = None
    return frame


def _head(line: Line) -> Any:
    """The line's fields up to the screen results, which come last and take
    most of the decoding time (the whole line is decoded when asked for)."""
    if isinstance(line, bytes):
        cut = line.find(b',"iHorizon"')
        return json.loads(line if cut < 0 else line[:cut] + b"}")
    cut = line.find(',"iHorizon"')
    return json.loads(line if cut < 0 else line[:cut] + "}")


def parse_frame(line: Line) -> Frame:
    """A Frame from one trace line (bytes or str, with or without its line
    feed); raises TraceError (its line 0) saying what is wrong."""
    try:
        record = _head(line)
    except json.JSONDecodeError as error:
        raise TraceError(0, f"bad JSON: {error.msg} (column {error.colno})") from None
    except ValueError:
        raise TraceError(0, "not UTF-8 text") from None
    try:
        return frame_of_record(record, line)
    except ValueError as error:
        raise TraceError(0, str(error)) from None


class Track:
    """Where the airplane was, frame by frame: all a flight's summary needs
    (read_track reads only this much of a trace, read_trace all of it)."""

    def __init__(self) -> None:
        self.frame: List[int] = []
        self.key: List[Optional[int]] = []  # the byte read that frame, or None
        self.crashed: List[bool] = []  # bCrash
        self.position: List[Vector] = []  # (x, y, z)
        self.speed: List[Vector] = []  # vSpeedVector (x, y, z), world units per frame

    def __len__(self) -> int:
        return len(self.frame)

    def add(self, frame: int, key: Optional[int], crashed: bool, position: Vector, speed: Vector) -> None:
        if self.frame and frame != self.frame[-1] + 1:
            raise ValueError(f"frame {frame} follows frame {self.frame[-1]}")
        self.frame.append(frame)
        self.key.append(key)
        self.crashed.append(crashed)
        self.position.append(position)
        self.speed.append(speed)


class Flight(Track):
    """The frames of a trace, one list entry per frame, in order."""

    def __init__(self) -> None:
        super().__init__()
        self.flyer: List[Tuple[Vector, Vector, Vector]] = []  # aFlyer: forward, right wing, up
        self.controls: List[Vector] = []  # (aileron, elevator, throttle)

    def append(self, frame: Frame) -> None:
        self.add(frame.frame, frame.key, frame.crashed, frame.position, frame.speed)
        self.flyer.append(frame.flyer)
        self.controls.append(frame.controls)


def _checked_frame(line: str, number: int) -> Frame:
    """The line decoded as JSON and checked field by field."""
    try:
        record = json.loads(line)
    except json.JSONDecodeError as error:
        raise TraceError(number, f"bad JSON: {error.msg} (column {error.colno})") from None
    try:
        return frame_of_record(record)
    except ValueError as error:
        raise TraceError(number, str(error)) from None


def parse_trace(lines: Iterable[str]) -> Flight:
    """Builds a Flight from the lines of a trace; raises TraceError."""
    flight = Flight()
    for number, line in enumerate(lines, start=1):
        frame = _checked_frame(line, number)
        try:
            flight.append(frame)
        except ValueError as error:
            raise TraceError(number, str(error)) from None
    if not flight:
        raise TraceError(0, "holds no frames")
    return flight


# A trace line as the programs write it: the fields in their order, without
# spaces.  The fields a Track holds are taken by the match and checked as
# the JSON reading checks them, the controls only to be texts of the
# characters of a hexadecimal float; of the attitude and the screen
# results, which come last and are most of the line, only that the line
# goes on to its closing brace.  A line of any other shape is decoded as
# JSON.
_HEX = r'"[-0-9a-fxpin.+]+"'
_HEX_TAKEN = r'"([-0-9a-fxpin.+]+)"'
_VECTOR_TAKEN = rf"\[{_HEX_TAKEN},{_HEX_TAKEN},{_HEX_TAKEN}\]"
_WRITTEN_LINE = (
    r'^\{"frame":(0|[1-9][0-9]*),"key":(null|0|[1-9][0-9]?[0-9]?),'
    rf'"fStickXPos":{_HEX},"fStickYPos":{_HEX},"fEnginePower":{_HEX},"fB":{_HEX},"fG":{_HEX},'
    rf'"bCrash":([01]),"bQuit":[01],"pAirplanePosition":{_VECTOR_TAKEN},"vSpeedVector":{_VECTOR_TAKEN},'
    r'"aFlyer":\[\[[^\n]*\}$')
_WRITTEN_LINES = re.compile(_WRITTEN_LINE.encode(), re.MULTILINE)  # bytes
_WRITTEN_TEXT_LINE = re.compile(_WRITTEN_LINE)


# The key texts the written shape allows that are bytes, and "null".
_KEYS: Dict[str, Optional[int]] = {"null": None, **{str(byte): byte for byte in range(256)}}
_KEY_BYTES: Dict[bytes, Optional[int]] = {text.encode(): key for text, key in _KEYS.items()}


def _track_values(line: str) -> Optional[Tuple[int, Optional[int], bool, Vector, Vector]]:
    """The Track's values of a line of the written shape, or None."""
    found = _WRITTEN_TEXT_LINE.fullmatch(line)
    if found is None:
        return None
    frame, key, crashed, x, y, z, vx, vy, vz = found.groups()
    fromhex = float.fromhex
    try:
        position = (fromhex(x), fromhex(y), fromhex(z))
        speed = (fromhex(vx), fromhex(vy), fromhex(vz))
        return int(frame), _KEYS[key], crashed == "1", position, speed
    except (ValueError, OverflowError, KeyError):
        return None  # the JSON reading says what is wrong


def _written_track(data: Union[bytes, bytearray], end: int) -> Optional[Track]:
    """The Track of a trace (data's first end bytes) whose lines are all of
    the written shape (so ASCII, so UTF-8), their frames one after another,
    read a column at a time; None when they are not, for the reading line by
    line to say where and why."""
    found = _WRITTEN_LINES.findall(data, 0, end)
    # A match is a whole line, so as many matches as lines is every line.
    lines = data.count(b"\n", 0, end) + (not data.endswith(b"\n", 0, end))
    if not found or len(found) != lines:
        return None
    frame, key, crashed, x, y, z, vx, vy, vz = zip(*found)
    track = Track()
    try:
        track.frame = list(map(int, frame))
        track.key = list(map(_KEY_BYTES.__getitem__, key))
        track.position = list(zip(_floats(x), _floats(y), _floats(z)))
        track.speed = list(zip(_floats(vx), _floats(vy), _floats(vz)))
    except (ValueError, OverflowError, KeyError):
        return None
    first = track.frame[0]
    if track.frame != list(range(first, first + lines)):
        return None
    track.crashed = list(map(b"1".__eq__, crashed))
    return track


def _floats(texts: Iterable[bytes]) -> Iterator[float]:
    return map(float.fromhex, map(bytes.decode, texts))


def _track_by_lines(lines: List[str]) -> Track:
    """The Track of any trace, line by line, with parse_trace's errors."""
    track = Track()
    for number, line in enumerate(lines, start=1):
        values = _track_values(line)
        if values is None:
            frame = _checked_frame(line, number)
            values = (frame.frame, frame.key, frame.crashed, frame.position, frame.speed)
        try:
            track.add(*values)
        except ValueError as error:
            raise TraceError(number, str(error)) from None
    if not track:
        raise TraceError(0, "holds no frames")
    return track


def _lines(data: bytes) -> List[str]:
    """The lines of a trace file's data; raises TraceError."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[: error.start].count(b"\n") + 1
        raise TraceError(line, "not UTF-8 text") from None
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()  # the line feed that ends the last line
    return lines


def read_trace(path: str) -> Flight:
    """Reads the trace file at path; raises TraceError or OSError."""
    return parse_trace(_lines(trace_data(path)))


def read_track(path: str) -> Track:
    """Reads what a summary needs of the trace file at path, in a fraction
    of read_trace's time; raises TraceError or OSError as read_trace does."""
    data, end = read_into_buffer(path)
    written = _written_track(data, end)
    if written is not None:
        return written
    with memoryview(data) as view:
        return _track_by_lines(_lines(bytes(view[:end])))


def finite_or_nan(value: float) -> float:
    """A value the plot can draw: infinities become gaps as NaNs do."""
    return value if math.isfinite(value) else math.nan
