"""Tests of tools/wingsim-plot on small hand-made traces, run as a user runs
the tool (with Debian's python3, for which python3-matplotlib installs).

    wingsim_plot_tests.py TOOL PROGRAM [TEST...]

PROGRAM (wingsim87) flies the example flight whose trace is summarised;
TEST names a test class or method, as unittest takes them (default: all).
"""
import json
import os
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

TOOL = None
PROGRAM = None
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
RESTING_Z = "-0x1.ccccccp+0"  # the binary32 nearest -1.8: on the ground
ZERO = "0x0p+0"
ONE = "0x1p+0"
HUGE = "0x1.fffffffffffffp+1023"  # the largest double
PNG_START = b"\x89PNG\r\n\x1a\n"


def frame_line(frame, z=RESTING_Z, crash=0, key=None, xy=("0x1.cp+1", "-0x1p+2"), speed=(ZERO, "0x1p-1", ZERO),
               stick=ZERO):
    """One trace line with the fields the tool reads (and a few it does not)."""
    return json.dumps({
        "frame": frame, "key": key, "fStickXPos": stick, "fStickYPos": ZERO, "fEnginePower": ONE,
        "fB": "0x1.47ae147ae147bp-7", "fG": "0x1p+8", "bCrash": crash, "bQuit": 0,
        "pAirplanePosition": [xy[0], xy[1], z], "vSpeedVector": list(speed),
        "aFlyer": [[ZERO, ONE, ZERO], [ONE, ZERO, ZERO], [ZERO, ZERO, ONE]], "iHorizon": 46,
    }, separators=(",", ":"))


def trace_of(states):
    """A trace from (z, crash, key) per frame."""
    return "".join(frame_line(k, z, crash, key) + "\n" for k, (z, crash, key) in enumerate(states))


GROUND = (RESTING_Z, 0, None)
AIR = ("0x1p+0", 0, None)  # 2.8 m up
CRASHED = (RESTING_Z, 1, None)


def run_tool(*args, **how):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=60, **how)


class Folder(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as file:
            file.write(text)
        return path

    def summary(self, text, *args):
        result = run_tool(self.write("t.jsonl", text), "--json", *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)


class Events(Folder):
    def test_events_counted_as_defined(self):
        cases = [
            # name, frames, takeoffs, landings, crashes, resets, airborne frames
            ("resting is not flying", [GROUND] * 3, 0, 0, 0, 0, 0),
            ("take-off and landing", [GROUND, AIR, AIR, GROUND, AIR, GROUND], 2, 2, 0, 0, 3),
            ("a crash is no landing", [GROUND, AIR, CRASHED, CRASHED], 1, 0, 1, 0, 1),
            ("reset after a crash", [GROUND, AIR, CRASHED, (RESTING_Z, 0, ord("i")), AIR], 2, 0, 1, 1, 2),
            ("reset in the air is no landing", [AIR, AIR, (RESTING_Z, 0, ord("I")), GROUND], 0, 0, 0, 1, 2),
            ("a first frame crashed is no crash", [CRASHED, GROUND, AIR, CRASHED], 1, 0, 1, 0, 1),
            ("a first frame in the air is no take-off", [AIR, GROUND], 0, 1, 0, 0, 1),
        ]
        for name, states, takeoffs, landings, crashes, resets, airborne in cases:
            with self.subTest(name):
                got = self.summary(trace_of(states))
                self.assertEqual((got["takeoffs"], got["landings"], got["crashes"], got["resets"]),
                                 (takeoffs, landings, crashes, resets))
                self.assertEqual(got["airborne_seconds"], airborne / 30)
                self.assertEqual(got["frames"], len(states))

    def test_huge_and_infinite_figures(self):
        # Airplane values the simulation accepts fly off to the largest
        # double and past it: JSON has no infinity, so it is null.
        text = frame_line(0, xy=(HUGE, ZERO), speed=(ZERO, HUGE, ZERO)) + "\n"
        got = self.summary(text)
        self.assertEqual((got["max_distance"], got["top_speed"]), (float.fromhex(HUGE), None))
        result = run_tool(self.write("t.jsonl", text))
        self.assertIn("greatest distance  1.8e+308 m\n", result.stdout)
        self.assertIn("top speed          infinite m/s  (infinite km/h)\n", result.stdout)
        self.assertIn("(1 frame at 30 fps)", result.stdout)

    def test_height_distance_and_speed_at_the_given_rate(self):
        text = (frame_line(0, xy=("0x1.8p+1", "0x1p+2"), speed=("0x1.8p-2", "0x1p-1", ZERO)) + "\n"  # (3, 4); 0.375, 0.5
                + frame_line(1, z="0x1.8p+1", xy=("-0x1.8p+2", "0x1p+3")) + "\n")  # z 3: height 4.8; (-6, 8)
        got = self.summary(text, "--fps", "60")
        self.assertEqual(got["frames"], 2)
        self.assertEqual(got["seconds"], 2 / 60)
        self.assertEqual(got["max_height"], float.fromhex("0x1.8p+1") - float.fromhex(RESTING_Z))
        self.assertEqual(got["max_distance"], 10.0)
        self.assertEqual(got["top_speed"], 0.625 * 60)

    def test_table_for_people(self):
        path = self.write("t.jsonl", trace_of([GROUND, AIR, CRASHED] + [CRASHED] * 1797))
        result = run_tool(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, (
            "flight time        1:00.0  (1800 frames at 30 fps)\n"
            "time in the air    0:00.0\n"
            "take-offs          1\n"
            "landings           0\n"
            "crashes            1\n"
            "resets             0\n"
            "greatest height    2.8 m\n"
            "greatest distance  5.3 m\n"
            "top speed          15.0 m/s  (54.0 km/h)\n"))


class NotATrace(Folder):
    def test_bad_traces_name_the_line_and_end_with_status_2(self):
        good = frame_line(0) + "\n"
        cases = [
            ("bad JSON", good + '{"frame":1,\n', ":2: bad JSON"),
            ("not an object", good + "[1,2]\n", ":2: not a JSON object"),
            ("missing field", good + '{"frame":1,"key":null}\n', ":2: missing field 'bCrash'"),
            ("number not hex text", frame_line(0).replace('"0x1.cp+1"', "3.5"), ":1: 'pAirplanePosition' is not a hexadecimal"),
            ("bad hex", frame_line(0).replace('"0x1.cp+1"', '"0x1q"'), ":1: 'pAirplanePosition' is not a hexadecimal float"),
            ("key not a byte", frame_line(0, key=300), ":1: 'key' is not a byte"),
            ("frame skipped", good + frame_line(2) + "\n", ":2: frame 2 follows frame 0"),
            ("empty line", good + "\n" + frame_line(1), ":2: bad JSON"),
            ("empty file", "", ": holds no frames"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                path = self.write("bad.jsonl", text)
                result = run_tool(path, "-o", os.path.join(self.folder, "out.png"))
                self.assertEqual(result.returncode, 2)
                self.assertIn(f"wingsim-plot: {path}{message}", result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertFalse(os.path.exists(os.path.join(self.folder, "out.png")))

    def test_bad_command_lines_end_with_status_2(self):
        trace = self.write("t.jsonl", trace_of([GROUND]))
        for args in ([], [trace, "--fps", "0"], [trace, "--fps", "x"], [trace, "-o", "out.jpg"],
                     [os.path.join(self.folder, "missing.jsonl")]):
            with self.subTest(args=args):
                result = run_tool(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("wingsim-plot: ", result.stderr)


class Output(Folder):
    def test_standard_output_that_cannot_be_written_ends_with_status_1(self):
        trace = self.write("t.jsonl", trace_of([GROUND]))
        outputs = [("closed", {"preexec_fn": lambda: os.close(1)})]
        if os.path.exists("/dev/full"):
            outputs.append(("/dev/full", {"stdout": open("/dev/full", "wb")}))
        for what, how in outputs:
            for args in ([trace], [trace, "--json"], ["--help"]):
                with self.subTest(what=what, args=args):
                    result = subprocess.run([TOOL, *args], stderr=subprocess.PIPE, text=True, timeout=60, **how)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn("wingsim-plot: cannot write to standard output", result.stderr)
                    self.assertNotIn("Traceback", result.stderr)


class Picture(Folder):
    def test_huge_values_are_drawn_as_far_as_they_can_be(self):
        states = [frame_line(k, xy=(HUGE if k == 2 else ZERO, ZERO), stick=HUGE if k % 2 else "-" + HUGE)
                  for k in range(4)]
        trace = self.write("t.jsonl", "\n".join(states) + "\n")
        out = os.path.join(self.folder, "out.png")
        result = run_tool(trace, "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as file:
            self.assertTrue(file.read().startswith(PNG_START))

    def test_links_and_special_files_are_written_through(self):
        trace = self.write("t.jsonl", trace_of([GROUND, AIR]))
        real = self.write("real.png", "old")
        os.symlink("real.png", os.path.join(self.folder, "link.png"))
        os.symlink(os.devnull, os.path.join(self.folder, "null.png"))
        os.mkfifo(os.path.join(self.folder, "fifo.png"))
        received = []

        def read_fifo():
            with open(os.path.join(self.folder, "fifo.png"), "rb") as fifo:
                received.append(fifo.read())

        reader = threading.Thread(target=read_fifo, daemon=True)  # blocks for good if the FIFO is replaced
        reader.start()
        for name in ("link.png", "null.png", "fifo.png"):
            with self.subTest(name):
                result = run_tool(trace, "-o", os.path.join(self.folder, name))
                self.assertEqual(result.returncode, 0, result.stderr)
        reader.join(timeout=30)
        self.assertTrue(received and received[0].startswith(PNG_START), "the FIFO's reader got no picture")
        self.assertEqual(os.readlink(os.path.join(self.folder, "link.png")), "real.png")
        with open(real, "rb") as file:
            self.assertTrue(file.read().startswith(PNG_START), "the linked file was not replaced")
        self.assertEqual(os.readlink(os.path.join(self.folder, "null.png")), os.devnull)
        self.assertTrue(stat.S_ISCHR(os.stat(os.devnull).st_mode))
        self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(self.folder, "fifo.png")).st_mode))
        self.assertEqual(sorted(os.listdir(self.folder)), ["fifo.png", "link.png", "null.png", "real.png", "t.jsonl"])

    def test_png_and_svg_are_written(self):
        trace = self.write("t.jsonl", trace_of([GROUND, AIR, CRASHED, (RESTING_Z, 0, ord("i")), GROUND]))
        for name, start in (("out.png", PNG_START), ("out.svg", b"<?xml")):
            with self.subTest(name):
                path = os.path.join(self.folder, name)
                result = run_tool(trace, "-o", path)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(path, "rb") as file:
                    self.assertTrue(file.read().startswith(start))
        self.assertEqual(sorted(os.listdir(self.folder)), ["out.png", "out.svg", "t.jsonl"])

    def test_unwritable_picture_ends_with_status_1_and_leaves_the_old_file(self):
        trace = self.write("t.jsonl", trace_of([GROUND, AIR]))
        result = run_tool(trace, "-o", os.path.join(self.folder, "missing", "out.png"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot write", result.stderr)
        if os.geteuid() == 0:
            return  # root writes into any folder
        old = self.write("old.png", "old")
        os.chmod(self.folder, 0o500)
        try:
            result = run_tool(trace, "-o", old)
        finally:
            os.chmod(self.folder, 0o700)
        self.assertEqual(result.returncode, 1)
        with open(old) as file:
            self.assertEqual(file.read(), "old")


class ExampleFlight(Folder):
    def test_first_flight_takes_off_crashes_and_is_reset(self):
        trace = os.path.join(self.folder, "first.jsonl")
        subprocess.run([PROGRAM, "--headless", "--input", os.path.join(EXAMPLES, "first-flight.txt"), "--trace", trace],
                       input="y\n", capture_output=True, text=True, check=True, timeout=60)
        got = self.summary(open(trace).read())
        self.assertEqual((got["takeoffs"], got["landings"], got["crashes"], got["resets"]), (1, 0, 1, 1))
        self.assertEqual(got["frames"], 761)


if __name__ == "__main__":
    TOOL, PROGRAM = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]])
