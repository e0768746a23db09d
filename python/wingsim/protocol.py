"""The autopilot protocol's lines: the hello line, trace lines, commands.

Every floating value the program sends is an exact hexadecimal string
("0x1.47ae14p-7"), read here with float.fromhex, so a Python float holds
exactly the value the simulation has.  Commands carry values the same way
(float.hex), so nothing is rounded on the way in either direction.
"""
from __future__ import annotations

import json
import math
import re
from typing import Optional, Union

from .trace import GROUND_Z, Frame, Line, TraceError, parse_frame

__all__ = ["AIRPLANE_VALUES", "GROUND_Z", "Airplane", "Frame", "Hello", "ProtocolError",
           "format_command", "parse_hello", "parse_trace_line"]

# The airplane values of the hello line, in the order of an airplane file.
AIRPLANE_VALUES = ("thrust", "drag", "lift", "gravity", "aileron", "elevator", "zoom")


class ProtocolError(Exception):
    """A line from the program that is not what the protocol says."""


class Airplane:
    """The seven values of the airplane file the program flies."""

    __slots__ = AIRPLANE_VALUES

    thrust: float
    drag: float
    lift: float
    gravity: float
    aileron: float
    elevator: float
    zoom: float

    def __init__(self, **values: float) -> None:
        for name in AIRPLANE_VALUES:
            setattr(self, name, values[name])

    @property
    def full_throttle_speed(self) -> float:
        """The speed per frame at which full thrust equals the drag."""
        return self.thrust / self.drag

    def __repr__(self) -> str:
        return "Airplane(%s)" % ", ".join("%s=%r" % (n, getattr(self, n)) for n in AIRPLANE_VALUES)


class Hello:
    """The program's first line: version, program name, pace and airplane."""

    __slots__ = ("version", "program", "fps", "airplane")

    def __init__(self, version: str, program: str, fps: int, airplane: Airplane) -> None:
        self.version = version
        self.program = program
        self.fps = fps
        self.airplane = airplane

    def __repr__(self) -> str:
        return "Hello(version=%r, program=%r, fps=%r, airplane=%r)" % (
            self.version, self.program, self.fps, self.airplane)


def parse_hello(line: Line) -> Hello:
    try:
        data = json.loads(line)
        airplane = Airplane(**{n: float.fromhex(data["airplane"][n]) for n in AIRPLANE_VALUES})
        return Hello(data["wingsim"], data["program"], int(data["fps"]), airplane)
    except (ValueError, KeyError, TypeError) as error:
        raise ProtocolError("not a hello line: %r (%s)" % (line[:200], error)) from None


# The fields a Frame holds, as the program writes them: in this order, with
# no space, up to the screen results.  A line in this shape is read by one
# match; any other line (another order, spaces, a field out of range or
# missing) goes the general way, which reads it the same or says what is
# wrong.  The hexadecimal texts allowed here hold no escape or space, so
# their JSON strings are these very characters.
_HEX = r'"([-+.0-9a-fpxin]+)"'
_VECTOR = r"\[%s,%s,%s\]" % (_HEX, _HEX, _HEX)
_WRITTEN_HEAD = re.compile(
    r'\{"frame":(-?(?:0|[1-9][0-9]*)),"key":(null|0|[1-9][0-9]{0,2}),'
    r'"fStickXPos":%s,"fStickYPos":%s,"fEnginePower":%s,"fB":%s,"fG":%s,'
    r'"bCrash":([01]),"bQuit":([01]),"pAirplanePosition":%s,"vSpeedVector":%s,'
    r'"aFlyer":\[%s,%s,%s\],"iHorizon"' % ((_HEX,) * 5 + (_VECTOR,) * 5))


def _frame_as_written(line: Line) -> Optional[Frame]:
    """The Frame of a line in the shape the program writes, else None."""
    text = line.decode("latin-1") if isinstance(line, bytes) else line
    match = _WRITTEN_HEAD.match(text)
    if match is None:
        return None
    groups = match.groups()
    key = groups[1]
    if key != "null" and int(key) > 255:
        return None
    try:
        values = tuple(map(float.fromhex, groups[2:7] + groups[9:]))
    except (ValueError, OverflowError):
        return None
    frame = Frame()
    frame.aileron, frame.elevator, frame.throttle, frame.drag, frame.zoom = values[:5]
    frame.position = values[5:8]
    frame.speed = values[8:11]
    frame.forward = values[11:14]
    frame.right = values[14:17]
    frame.up = values[17:20]
    frame.frame = int(groups[0])
    frame.key = None if key == "null" else int(key)
    frame.crashed = groups[7] == "1"
    frame.quit = groups[8] == "1"
    frame.line = line
    frame._fields = None
    return frame


def parse_trace_line(line: Line) -> Frame:
    """A Frame from one trace line (bytes or str, with or without its line feed)."""
    frame = _frame_as_written(line)
    if frame is not None:
        return frame
    try:
        return parse_frame(line)
    except TraceError as error:
        raise ProtocolError("not a trace line: %r (%s)" % (line[:200], error)) from None


def _value_word(value: float) -> str:
    value = float(value)
    if not math.isfinite(value):
        raise ValueError("a control value must be finite, not %r" % value)
    return value.hex()


def _key_word(keys: Union[str, bytes]) -> str:
    """Keys as one word: printable characters other than the backslash and
    the space as they are, everything else as \\xHH."""
    if isinstance(keys, str):
        keys = keys.encode("latin-1")
    out = []
    for byte in keys:
        if 0x21 <= byte <= 0x7E and byte != 0x5C:
            out.append(chr(byte))
        else:
            out.append("\\x%02x" % byte)
    return "".join(out)


def format_command(aileron: Optional[float] = None, elevator: Optional[float] = None,
                   throttle: Optional[float] = None, keys: Union[str, bytes, None] = None,
                   quit: bool = False) -> str:
    """One command line (with its line feed); every argument is optional.

    aileron, elevator, throttle: the value to set the control to this frame.
    keys: one or more keys (str or bytes) queued for the keyboard, as typed.
    quit: ends the run as the quit key does, after any keys queued before.
    """
    words = []
    if aileron is not None:
        words.append("aileron " + _value_word(aileron))
    if elevator is not None:
        words.append("elevator " + _value_word(elevator))
    if throttle is not None:
        words.append("throttle " + _value_word(throttle))
    if keys:
        words.append("key " + _key_word(keys))
    if quit:
        words.append("quit")
    return " ".join(words) + "\n"
