"""Reading a flight trace: one JSON object per frame, as the programs'
--trace writes it, with the floating values as exact hexadecimal texts.

Only the fields the plot and the summary use are read; each is checked, so a
file that is not a trace ends with the line that is wrong.
"""
import json
import math


class TraceError(Exception):
    """A trace that cannot be read; line is 1-based (0: the file as a whole)."""

    def __init__(self, line, message):
        super().__init__(message)
        self.line = line
        self.message = message


class Flight:
    """The frames of a trace, one list entry per frame, in order."""

    def __init__(self):
        self.frame = []
        self.key = []  # the byte read that frame, or None
        self.crashed = []  # bCrash
        self.position = []  # (x, y, z)
        self.speed = []  # vSpeedVector (x, y, z), world units per frame
        self.flyer = []  # aFlyer: forward, right wing, up
        self.controls = []  # (aileron, elevator, throttle)

    def __len__(self):
        return len(self.frame)


def _hex_number(value, field):
    if not isinstance(value, str):
        raise ValueError(f"'{field}' is not a hexadecimal float text")
    try:
        return float.fromhex(value)
    except ValueError:
        raise ValueError(f"'{field}' is not a hexadecimal float: {value!r}") from None


def _hex_vector(value, field):
    if not isinstance(value, list) or len(value) != 3:
        raise ValueError(f"'{field}' is not a list of three numbers")
    return tuple(_hex_number(v, field) for v in value)


def _whole_number(value, field):
    # JSON true and false are Python bools, which are ints: refuse them.
    if not isinstance(value, int) or isinstance(value, bool):
        raise ValueError(f"'{field}' is not a whole number")
    return value


def _field(record, name):
    if name not in record:
        raise ValueError(f"missing field '{name}'")
    return record[name]


def _key(value):
    if value is None:
        return None
    key = _whole_number(value, "key")
    if not 0 <= key <= 255:
        raise ValueError(f"'key' is not a byte: {key}")
    return key


def _flag(value, field):
    flag = _whole_number(value, field)
    if flag not in (0, 1):
        raise ValueError(f"'{field}' is neither 0 nor 1: {flag}")
    return flag


def _add_frame(flight, record):
    if not isinstance(record, dict):
        raise ValueError("not a JSON object")
    frame = _whole_number(_field(record, "frame"), "frame")
    if flight.frame and frame != flight.frame[-1] + 1:
        raise ValueError(f"frame {frame} follows frame {flight.frame[-1]}")
    key = _key(_field(record, "key"))
    crashed = _flag(_field(record, "bCrash"), "bCrash")
    position = _hex_vector(_field(record, "pAirplanePosition"), "pAirplanePosition")
    speed = _hex_vector(_field(record, "vSpeedVector"), "vSpeedVector")
    flyer = _field(record, "aFlyer")
    if not isinstance(flyer, list) or len(flyer) != 3:
        raise ValueError("'aFlyer' is not a list of three vectors")
    flyer = tuple(_hex_vector(v, "aFlyer") for v in flyer)
    controls = tuple(
        _hex_number(_field(record, name), name) for name in ("fStickXPos", "fStickYPos", "fEnginePower")
    )
    flight.frame.append(frame)
    flight.key.append(key)
    flight.crashed.append(crashed)
    flight.position.append(position)
    flight.speed.append(speed)
    flight.flyer.append(flyer)
    flight.controls.append(controls)


def parse_trace(lines):
    """Builds a Flight from the lines of a trace; raises TraceError."""
    flight = Flight()
    for number, line in enumerate(lines, start=1):
        try:
            record = json.loads(line)
        except json.JSONDecodeError as error:
            raise TraceError(number, f"bad JSON: {error.msg} (column {error.colno})") from None
        try:
            _add_frame(flight, record)
        except ValueError as error:
            raise TraceError(number, str(error)) from None
    if not flight:
        raise TraceError(0, "holds no frames")
    return flight


def read_trace(path):
    """Reads the trace file at path; raises TraceError or OSError."""
    with open(path, "rb") as file:
        data = file.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[: error.start].count(b"\n") + 1
        raise TraceError(line, "not UTF-8 text") from None
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()  # the line feed that ends the last line
    return parse_trace(lines)


def finite_or_nan(value):
    """A value the plot can draw: infinities become gaps as NaNs do."""
    return value if math.isfinite(value) else math.nan
