#!/usr/bin/env python3
"""Reading trace files: read_track, the quick reading a summary uses, gives
read_trace's positions, speeds, keys and crashes, and its errors, for lines
of the programs' own shape and for any other."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))

from wingsim.trace import TraceError, read_trace, read_track  # noqa: E402

ZERO, ONE = "0x0p+0", "0x1p+0"


def line(frame, **changes):
    """A trace line with the fields in the programs' order, without spaces."""
    record = {"frame": frame, "key": None, "fStickXPos": ZERO, "fStickYPos": "-0x1.3333333333334p-2",
              "fEnginePower": ONE, "fB": "0x1.47ae147ae147bp-7", "fG": "0x1p+8", "bCrash": 0, "bQuit": 0,
              "pAirplanePosition": ["0x1.cp+1", "0x1.a27a0ap+5", "-0x1.ccccccp+0"],
              "vSpeedVector": [ZERO, "0x1.7079dap-2", "-0x0p+0"],
              "aFlyer": [[ZERO, ONE, ZERO], [ONE, ZERO, "-0x0p+0"], [ZERO, ZERO, ONE]],
              "iHorizon": 113, "bAftVisible": 1, "bBottomVisible": 0, "iGraphPage": 200,
              "iAirplane": [[319, 109], [-1, 0]], "iShadow": [[321, 120]], "xBox": [[-1, 4106], [85, 121]]}
    record.update(changes)
    return json.dumps(record, separators=(",", ":"))


def trace(*lines):
    return ("\n".join(lines) + "\n").encode()


def outcome(read, path):
    """What a reading gives: the track's lists as text (NaN equals NaN
    there), or the error's line and message."""
    try:
        track = read(path)
    except TraceError as error:
        return ("error", error.line, error.message)
    return repr([track.frame, track.key, track.crashed, track.position, track.speed])


class QuickReading(unittest.TestCase):
    def same_as_read_trace(self, cases):
        with tempfile.TemporaryDirectory() as folder:
            for name, data in cases:
                with self.subTest(name):
                    path = os.path.join(folder, "trace.jsonl")
                    with open(path, "wb") as file:
                        file.write(data)
                    self.assertEqual(outcome(read_track, path), outcome(read_trace, path))

    def test_traces_read_the_same(self):
        self.same_as_read_trace([
            ("the programs' lines", trace(line(0), line(1, key=105, bCrash=1), line(2, key=255, bQuit=1))),
            ("extreme values", trace(line(0, pAirplanePosition=["inf", "-inf", "nan"],
                                          vSpeedVector=["0x1.fffffffffffffp+1023", "0x0.0000000000001p-1022",
                                                        "-0x1p-149"]))),
            ("no line feed at the end", trace(line(0), line(1))[:-1]),
            ("spaces", trace(line(0), line(1).replace(",", ", "))),
            ("other order", trace(json.dumps(dict(reversed(json.loads(line(0)).items()))))),
            ("no screen results", trace(line(0)[:line(0).index(',"iHorizon"')] + "}")),
            ("a string escaped", trace(line(0).replace('"0x1.cp+1"', '"\\u0030x1.cp+1"'))),
        ])

    def test_faults_are_the_same_errors(self):
        whole = line(0)
        self.same_as_read_trace([
            ("empty file", b""),
            ("cut in the screen results", trace(line(0), line(1))[:-20]),
            ("cut after the last list", trace(line(0), whole[:-1])),
            ("an empty line", trace(line(0), "", line(1))),
            ("not UTF-8", trace(line(0)) + b"\xff\n"),
            ("a control not hexadecimal", trace(line(0, fEnginePower="0x1.g"))),
            ("key not a byte", trace(line(0, key=256))),
            ("key with a leading zero", trace(whole.replace('"key":null', '"key":07'))),
            ("frame with a leading zero", trace(whole.replace('"frame":0', '"frame":00'))),
            ("frame missed", trace(line(0), line(2))),
            ("frame repeated", trace(line(4), line(4))),
            ("flag of 2", trace(line(0, bCrash=2))),
            ("a position not hexadecimal", trace(line(0, pAirplanePosition=["0x1.cp+1", "0x1.g", ZERO]))),
            ("a speed too large", trace(line(0, vSpeedVector=[ZERO, "0x1p+2000", ZERO]))),
            ("a missing field", trace(whole.replace('"bCrash":0,', ""))),
        ])

    def test_one_file_after_another(self):
        # One buffer serves a thread's readings: a file read after a longer
        # one is only its own bytes (the longer one's last lines, left in
        # the buffer, would be well-formed frames), and a file too large to
        # keep a buffer for is read all the same.
        long = trace(*(line(frame) for frame in range(40)))
        huge = trace(*(line(frame) for frame in range(8000)))
        self.same_as_read_trace([
            ("a long trace", long),
            ("its first frames, no line feed at the end", long[:long.index(b"\n", 5000)]),
            ("the last of them cut before its brace", long[:long.index(b"\n", 5000) - 1]),
            ("a trace larger than the buffer kept", huge),
            ("one frame", trace(line(0))),
            ("an empty file after a trace", b""),
            ("a long trace again", long),
        ])

    def test_fields_outside_the_track_are_not_decoded(self):
        # Of the screen results and controls only their characters are
        # looked at: the quick reading gives the track of a line whose
        # numbers there are malformed, which the whole reading refuses.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "trace.jsonl")
            for fault in ('"iShadow":[[321,,120]]', '"fG":"0x1..p+8"'):
                with self.subTest(fault):
                    with open(path, "wb") as file:
                        file.write(trace(line(0, pAirplanePosition=[ONE, ONE, ONE]).replace(
                            fault.replace(",,", ",").replace("..p", "p"), fault)))
                    self.assertEqual(read_track(path).position, [(1.0, 1.0, 1.0)])
                    with self.assertRaises(TraceError):
                        read_trace(path)


if __name__ == "__main__":
    unittest.main()
