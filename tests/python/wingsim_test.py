#!/usr/bin/env python3
"""The wingsim Python module's own rules: command lines and line parsing.
The link to the programs is tested with them (tests/main/autopilot_tests.py)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))

from wingsim import ProtocolError, format_command, parse_hello, parse_trace_line  # noqa: E402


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


if __name__ == "__main__":
    unittest.main()
