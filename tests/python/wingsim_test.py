#!/usr/bin/env python3
"""The wingsim Python module's own rules: command lines and line parsing.
The link to the programs is tested with them (tests/main/python_module_tests.py)."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))

from wingsim import FlightEnv, ProtocolError, format_command, parse_hello, parse_trace_line  # noqa: E402
from wingsim.trace import TraceError, parse_frame  # noqa: E402

ZERO, ONE = "0x0p+0", "0x1p+0"
HELLO = json.dumps({"wingsim": "0.1.0", "program": "wingsim87", "fps": 30,
                    "airplane": {n: ONE for n in ("thrust", "drag", "lift", "gravity", "aileron",
                                                  "elevator", "zoom")}})


def trace_record(**changes):
    record = {"frame": 7, "key": 105, "fStickXPos": ZERO, "fStickYPos": "-0x1p-1", "fEnginePower": ONE,
              "fB": ONE, "fG": "0x1p+8", "bCrash": 0, "bQuit": 1,
              "pAirplanePosition": ["0x1.cp+1", ZERO, "-0x1.ccccccp+0"], "vSpeedVector": [ZERO, ONE, ZERO],
              "aFlyer": [[ZERO, ONE, ZERO], [ONE, ZERO, ZERO], [ZERO, ZERO, ONE]], "iHorizon": 46}
    record.update(changes)
    return json.dumps(record, separators=(",", ":"))


class CommandLines(unittest.TestCase):
    def test_commands(self):
        cases = [
            ({}, "\n"),
            ({"aileron": 0.75}, "aileron 0x1.8000000000000p-1\n"),
            ({"elevator": -0.0}, "elevator -0x0.0p+0\n"),
            ({"throttle": 1, "aileron": 0.1},
             "aileron 0x1.999999999999ap-4 throttle 0x1.0000000000000p+0\n"),
            ({"keys": "4 \\"}, "key 4\\x20\\x5c\n"),
            ({"keys": b"\x00H\xff"}, "key \\x00H\\xff\n"),
            ({"keys": "q", "quit": True}, "key q quit\n"),
        ]
        for arguments, line in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(format_command(**arguments), line)

    def test_values_travel_exactly(self):
        for value in (0.1, -1e-300, 5e-324, 1.7976931348623157e308):
            word = format_command(throttle=value).split()[1]
            self.assertEqual(float.fromhex(word), value)

    def test_non_finite_values_are_refused(self):
        for value in (float("inf"), float("nan")):
            with self.assertRaises(ValueError):
                format_command(aileron=value)


class Lines(unittest.TestCase):
    def test_malformed_lines_raise_protocol_errors(self):
        for line in (b"", b"{", b'{"wingsim": "0.1.0"}', b"[1, 2]"):
            with self.subTest(line=line):
                with self.assertRaises(ProtocolError):
                    parse_hello(line)
                with self.assertRaises(ProtocolError):
                    parse_trace_line(line)


    def test_trace_line_fields(self):
        frame = parse_trace_line(trace_record().encode() + b"\n")
        self.assertEqual((frame.frame, frame.key, frame.elevator, frame.quit, frame.crashed), (7, 105, -0.5, True, False))
        self.assertEqual((frame.position[0], frame.height, frame.on_ground), (3.5, 0.0, True))
        self.assertEqual(frame.fields["iHorizon"], 46)

    def test_bad_trace_lines_say_what_is_wrong(self):
        cases = [
            ({"bCrash": 2}, "'bCrash' is neither 0 nor 1"),
            ({"key": 256}, "'key' is not a byte"),
            ({"frame": True}, "'frame' is not a whole number"),
            ({"fB": 0.5}, "'fB' is not a hexadecimal float text"),
            ({"vSpeedVector": [ZERO, ONE]}, "'vSpeedVector' is not a list of three numbers"),
            ({"aFlyer": [[ZERO, ONE, ZERO]]}, "'aFlyer' is not a list of three vectors"),
            ({"pAirplanePosition": None}, "'pAirplanePosition' is not a list"),
        ]
        for changes, message in cases:
            with self.subTest(changes=changes):
                with self.assertRaisesRegex(ProtocolError, message):
                    parse_trace_line(trace_record(**changes))
        with self.assertRaisesRegex(ProtocolError, "missing field 'fG'"):
            parse_trace_line(trace_record().replace('"fG"', '"fX"'))

    def test_the_link_reads_every_line_as_the_trace_reader_does(self):
        """The link reads lines in the shape the program writes by a shortcut;
        near that shape, it must give the same frame or the same error."""
        written = trace_record()
        cases = {
            "as written": written,
            "bytes with line feed": written.encode() + b"\n",
            "spaced": json.dumps(json.loads(written)),
            "no screen results": written.replace(',"iHorizon":46', ""),
            "another field first": written.replace('"aFlyer"', '"extra":1,"aFlyer"'),
            "key null": trace_record(key=None),
            "key 0": trace_record(key=0),
            "key 255": trace_record(key=255),
            "key 256": trace_record(key=256),
            "key 1000": trace_record(key=1000),
            "frame -0": written.replace('"frame":7', '"frame":-0'),
            "frame 07": written.replace('"frame":7', '"frame":07'),
            "frame 7.0": written.replace('"frame":7', '"frame":7.0'),
            "frame 1_0": written.replace('"frame":7', '"frame":1_0'),
            "infinite and NaN": trace_record(fB="-inf", fG="nan", vSpeedVector=["inf", "-0x0p+0", ZERO]),
            "not a hex float": trace_record(fB="0x1q"),
            "too large a hex float": trace_record(fB="0x1p+99999"),
            "tab in a hex text": written.replace('"fB":"0x1p+0"', '"fB":"\t0x1p+0"'),
            "space in a hex text": written.replace('"fB":"0x1p+0"', '"fB":" 0x1p+0"'),
            "escape in a hex text": written.replace('"fB":"0x1p+0"', '"fB":"\\u0030x1p+0"'),
            "bQuit 2": trace_record(bQuit=2),
            "not UTF-8": written.encode().replace(b"0x1p+8", b"0x1p+8\xff"),
        }

        def outcome(read, line):
            try:
                frame = read(line)
            except ProtocolError as error:
                return str(error)
            except TraceError as error:  # as the link words it
                return "not a trace line: %r (%s)" % (line[:200], error)
            return [(name, type(getattr(frame, name)), repr(getattr(frame, name)))
                    for name in frame.__slots__]

        for name, line in cases.items():
            with self.subTest(name):
                self.assertEqual(outcome(parse_trace_line, line), outcome(parse_frame, line))

    def test_objects_show_their_fields(self):
        hello = repr(parse_hello(HELLO))
        self.assertTrue(hello.startswith("Hello(version='0.1.0', program='wingsim87', fps=30, airplane=Airplane(thrust=1.0"), hello)
        frame = repr(parse_trace_line(trace_record()))
        self.assertTrue(frame.startswith("Frame(frame=7, key=105, aileron=0.0, elevator=-0.5,"), frame)
        self.assertIn("position=(3.5, 0.0, -1.7999999523162842)", frame)


class Environment(unittest.TestCase):
    """Misuse is refused at the call, before any program is started."""

    def test_bad_target_heights_are_refused_at_construction(self):
        for height in (0, -1.0, float("nan"), float("inf"), "high", None):
            with self.subTest(height=height):
                with self.assertRaisesRegex(ValueError, "target_height must be a positive number"):
                    FlightEnv("wingsim87", target_height=height)

    def test_step_needs_a_reset_and_an_open_environment(self):
        env = FlightEnv("wingsim87")
        with self.assertRaisesRegex(RuntimeError, r"step\(\) before reset\(\)"):
            env.step((0.0, 0.0, 1.0))
        env.close()
        for call in (lambda: env.step((0.0, 0.0, 1.0)), env.reset):
            with self.assertRaisesRegex(RuntimeError, "closed FlightEnv"):
                call()


if __name__ == "__main__":
    unittest.main()
