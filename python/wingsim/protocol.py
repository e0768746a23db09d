"""The autopilot protocol's lines: the hello line, trace lines, commands.

Every floating value the program sends is an exact hexadecimal string
("0x1.47ae14p-7"), read here with float.fromhex, so a Python float holds
exactly the value the simulation has.  Commands carry values the same way
(float.hex), so nothing is rounded on the way in either direction.
"""
import json
import math

# The airplane values of the hello line, in the order of an airplane file.
AIRPLANE_VALUES = ("thrust", "drag", "lift", "gravity", "aileron", "elevator", "zoom")

# The ground is 1.8 below the pilot's eye, which is at z = 0.
GROUND_Z = float.fromhex("-0x1.ccccccp+0")


class ProtocolError(Exception):
    """A line from the program that is not what the protocol says."""


class Airplane:
    """The seven values of the airplane file the program flies."""

    __slots__ = AIRPLANE_VALUES

    def __init__(self, **values):
        for name in AIRPLANE_VALUES:
            setattr(self, name, values[name])

    @property
    def full_throttle_speed(self):
        """The speed per frame at which full thrust equals the drag."""
        return self.thrust / self.drag

    def __repr__(self):
        return "Airplane(%s)" % ", ".join("%s=%r" % (n, getattr(self, n)) for n in AIRPLANE_VALUES)


class Hello:
    """The program's first line: version, program name, pace and airplane."""

    __slots__ = ("version", "program", "fps", "airplane")

    def __init__(self, version, program, fps, airplane):
        self.version = version
        self.program = program
        self.fps = fps
        self.airplane = airplane


def parse_hello(line):
    try:
        data = json.loads(line)
        airplane = Airplane(**{n: float.fromhex(data["airplane"][n]) for n in AIRPLANE_VALUES})
        return Hello(data["wingsim"], data["program"], int(data["fps"]), airplane)
    except (ValueError, KeyError, TypeError) as error:
        raise ProtocolError("not a hello line: %r (%s)" % (line[:200], error)) from None


def _vector(values):
    return (float.fromhex(values[0]), float.fromhex(values[1]), float.fromhex(values[2]))


class Frame:
    """One trace line: the state after a frame was drawn.

    Plain values: ints, bools, floats and tuples of three floats.  The
    trace's own fields are all in `fields` (the decoded JSON object, with
    the hexadecimal strings as they came) and the line itself in `line`.
    """

    __slots__ = ("frame", "key", "aileron", "elevator", "throttle", "drag", "zoom", "crashed",
                 "quit", "position", "speed", "forward", "right", "up", "line", "_fields")

    @property
    def fields(self):
        """The whole line decoded, the screen results included."""
        if self._fields is None:
            self._fields = json.loads(self.line)
        return self._fields

    @property
    def height(self):
        """Height of the airplane above the ground."""
        return self.position[2] - GROUND_Z

    @property
    def airspeed(self):
        return math.sqrt(sum(c * c for c in self.speed))

    @property
    def on_ground(self):
        return self.position[2] == GROUND_Z


def _head(line):
    """The line's fields up to the screen results, which come last and take
    most of the decoding time (the whole line is decoded when asked for)."""
    cut = line.find(b',"iHorizon"' if isinstance(line, bytes) else ',"iHorizon"')
    if cut < 0:
        return json.loads(line)
    return json.loads(line[:cut] + (b"}" if isinstance(line, bytes) else "}"))


def parse_trace_line(line):
    """A Frame from one trace line (bytes or str, with or without its line feed)."""
    try:
        data = _head(line)
        frame = Frame()
        frame.frame = data["frame"]
        frame.key = data["key"]
        frame.aileron = float.fromhex(data["fStickXPos"])
        frame.elevator = float.fromhex(data["fStickYPos"])
        frame.throttle = float.fromhex(data["fEnginePower"])
        frame.drag = float.fromhex(data["fB"])
        frame.zoom = float.fromhex(data["fG"])
        frame.crashed = data["bCrash"] != 0
        frame.quit = data["bQuit"] != 0
        frame.position = _vector(data["pAirplanePosition"])
        frame.speed = _vector(data["vSpeedVector"])
        forward, right, up = data["aFlyer"]
        frame.forward = _vector(forward)
        frame.right = _vector(right)
        frame.up = _vector(up)
        frame.line = line
        frame._fields = None
        return frame
    except (ValueError, KeyError, TypeError, IndexError) as error:
        raise ProtocolError("not a trace line: %r (%s)" % (line[:200], error)) from None


def _value_word(value):
    value = float(value)
    if not math.isfinite(value):
        raise ValueError("a control value must be finite, not %r" % value)
    return value.hex()


def _key_word(keys):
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


def format_command(aileron=None, elevator=None, throttle=None, keys=None, quit=False):
    """One command line (with its line feed); every argument is optional.

    aileron, elevator, throttle: the value to set the control to this frame.
    keys: one or more keys (str or bytes) queued for the keyboard, as typed.
    quit: ends the run as the quit key does, after any keys queued before.
    """
    words = []
    for name, value in (("aileron", aileron), ("elevator", elevator), ("throttle", throttle)):
        if value is not None:
            words += [name, _value_word(value)]
    if keys:
        words += ["key", _key_word(keys)]
    if quit:
        words.append("quit")
    return " ".join(words) + "\n"
