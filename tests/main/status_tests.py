#!/usr/bin/env python3
"""Runs the programs as a user would to read the status line: written per
frame by --status, shown in the strip below the window's picture (under
Xvfb, read back pixel by pixel against the 8 x 8 font), and auto-zoom
keeping the airplane readable.

Usage: status_tests.py CASE PROGRAM [OTHER_PROGRAM]
Exit status 0 when the case passes, 77 when it cannot run here.
"""
import json
import os
import shutil
import subprocess
import sys
import time

import program_runner
from program_runner import SKIP, check, errors_of, open_window, read_lines, run, start_xvfb, window_env, write

CASE_SET = program_runner.CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FIRST_FLIGHT = os.path.join(ROOT, "examples", "first-flight.txt")
CIRCUIT = os.path.join(ROOT, "examples", "autopilot", "circuit.py")
GLYPHS = os.path.join(ROOT, "tools", "font", "glyphs.txt")


def phases(lines):
    """The states the lines go through, each once per stretch."""
    seen = []
    for line in lines:
        state = line.split("  ")[0]
        if not seen or seen[-1] != state:
            seen.append(state)
    return seen


@case
@both_programs
def status_file_follows_the_flight(program, tmp, other):
    """One line per frame, the same bytes from both programs: the first
    flight rolls, flies, crashes and is reset; the circuit autopilot lands."""
    texts = []
    for binary in (program, other):
        status = os.path.join(tmp, "status.txt")
        trace = os.path.join(tmp, "trace.jsonl")
        result = run(binary, ["--headless", "--input", FIRST_FLIGHT, "--status", status,
                              "--trace", trace], stdin=b"y")
        check(result.returncode == 0, f"{binary}: status {result.returncode}: {result.stderr!r}")
        lines = read_lines(status)
        check(len(lines) == len(read_lines(trace)), "not one status line per frame")
        texts.append(lines)
    check(texts[0] == texts[1], "the programs' status lines differ")
    check(phases(texts[0]) == ["on the ground", "flying", "CRASHED \u2014 press i to reset",
                               "on the ground"], f"states: {phases(texts[0])}")
    check(texts[0][0] == "on the ground  |  height 0.0 m  speed 0.3 m/s  throttle 0%  distance 5.3 m",
          f"frame 0: {texts[0][0]!r}")
    landed = []
    for binary in (program, other):
        status = os.path.join(tmp, "circuit.txt")
        result = run(binary, ["--headless", "--autopilot", f"{sys.executable} {CIRCUIT}",
                              "--status", status], stdin=b"y", timeout=120)
        check(result.returncode == 0, f"{binary} circuit: status {result.returncode}")
        landed.append(read_lines(status))
    check(landed[0] == landed[1], "the programs' status lines of the circuit differ")
    check(phases(landed[0]) == ["on the ground", "flying", "landed"], f"circuit: {phases(landed[0])}")


def read_font():
    """The font's rows by character, from the font's source."""
    glyphs, rows = {}, None
    with open(GLYPHS) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("= "):
                rows = glyphs.setdefault(int(line.split()[1], 16), [])
            elif rows is not None and len(line) == 8 and set(line) <= {".", "#"}:
                rows.append(line)
    return glyphs


def strip_ink(rows, width=640, height=28):
    """Where the strip's two text rows put ink: 8-pixel cells from x = 8, the
    rows at y = 4 and 16; the dash drawn as '-', the times sign as 'x'."""
    font = read_font()
    ink = [[False] * width for _ in range(height)]
    for top, text in zip((4, 16), rows):
        text = text.replace("\u2014", "-").replace("\u00d7", "x")
        for k, char in enumerate(text[: (width - 16) // 8]):
            glyph = font.get(ord(char), font[ord("?")])
            for y, row in enumerate(glyph):
                for x, bit in enumerate(row):
                    if bit == "#":
                        ink[top + y][8 + 8 * k + x] = True
    return ink


def nearest(index, size, shown):
    """The source pixel under shown pixel `index` (as the window samples)."""
    return ((2 * index + 1) * size - 1) // (2 * shown)


def rgb_rows(picture):
    """The picture's pixels as rows of (r, g, b), with its size."""
    size = subprocess.run(["identify", "-format", "%wx%h", picture], capture_output=True, text=True,
                          check=True).stdout
    width, height = (int(n) for n in size.split("x"))
    raw = subprocess.run(["convert", picture, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return [[raw[3 * (y * width + x): 3 * (y * width + x) + 3] for x in range(width)]
            for y in range(height)], width, height


def layout_with_strip(width, height):
    """The picture's and the strip's place in a window of that size."""
    shown = width if width * 508 <= height * 640 else height * 640 // 508
    picture_height, strip_height = shown * 3 // 4, shown * 28 // 640
    return (width - shown) // 2, (height - picture_height - strip_height) // 2, shown, picture_height, \
        strip_height


@case
@alone
def window_strip_shows_the_status_below_the_picture(program, tmp):
    """A replay paused by itself before its last frame: the picture area is
    the headless capture of that frame, the strip holds the state (crashed,
    with the replay's position) and the figures, in the font."""
    if any(shutil.which(tool) is None for tool in ("Xvfb", "xdotool", "import", "convert", "identify")):
        return SKIP
    script = "".join(line for line in open(FIRST_FLIGHT) if not line.startswith(("700", "760")))
    recording = write(tmp, "crash.txt", script + "400:end\n")
    captured = os.path.join(tmp, "capture")
    os.mkdir(captured)
    status = os.path.join(tmp, "status.txt")
    result = run(program, ["--headless", "--fps", "120", "--input", recording, "--capture", captured,
                           "--status", status], stdin=b"y")
    check(result.returncode == 0, f"headless: status {result.returncode}: {result.stderr!r}")
    shown_frame = 399
    state, figures = read_lines(status)[shown_frame].split("  |  ")
    server, number = start_xvfb()
    try:
        env = window_env(number)
        child, window = open_window(program, env, ["--fps", "120", "--replay", recording],
                                    search=("--class", f"^{os.path.basename(program)}$"))
        deadline = time.monotonic() + 30
        title = ""
        while not title.endswith("paused") and time.monotonic() < deadline:
            title = program_runner.xdotool(env, "getwindowname", window).stdout.decode("utf-8", "replace").strip()
            time.sleep(0.1)
        check(title.endswith("paused"), f"the replay did not pause: {title!r}")
        time.sleep(0.3)
        shot = os.path.join(tmp, "window.png")
        subprocess.run(["import", "-window", window.decode(), shot], env=env, check=True, timeout=20)
        child.terminate()
        child.wait(timeout=20)
    finally:
        server.terminate()
        server.wait(timeout=10)
    pixels, width, height = rgb_rows(shot)
    left, top, shown, picture_height, strip_height = layout_with_strip(width, height)
    page, page_width, page_height = rgb_rows(os.path.join(captured, f"frame-{shown_frame:06d}.png"))
    differing = sum(pixels[top + y][left + x] != page[nearest(y, page_height, picture_height)][
        nearest(x, page_width, shown)] for y in range(picture_height) for x in range(shown))
    check(differing == 0, f"{differing} pixels of the picture area differ from the headless capture")
    position = title.split("\u2014 ", 1)[1]
    ink = strip_ink([f"{state}  {position}", figures])
    strip_top = top + picture_height
    wrong = sum((pixels[strip_top + y][left + x] != b"\0\0\0") != ink[nearest(y, 28, strip_height)][
        nearest(x, 640, shown)] for y in range(strip_height) for x in range(shown))
    check(state.startswith("CRASHED"), f"frame {shown_frame} is not crashed: {state!r}")
    check(wrong == 0, f"{wrong} pixels of the strip differ from '{state}  {position}' / '{figures}'")


def drawn_sizes(trace):
    """The airplane's drawn size in each frame: the larger side of the box
    around its drawn points."""
    sizes = []
    for line in read_lines(trace):
        points = json.loads(line)["iAirplane"]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        sizes.append(max(max(xs) - min(xs), max(ys) - min(ys)))
    return sizes


def longest_time_outside(sizes, low=16, high=48):
    longest = stretch = 0
    for size in sizes:
        stretch = stretch + 1 if size < low or size > high else 0
        longest = max(longest, stretch)
    return longest


@case
@both_programs
def auto_zoom_keeps_the_airplane_in_its_band_and_replays_without_it(program, tmp, other):
    """Near, far, climbing away and high: after the first two seconds the
    drawn size leaves 16 to 48 pixels only for the 8 frames auto-zoom waits
    before it types a key; the recording replays to the same trace without
    --auto-zoom, in the other program too."""
    first_flight = "".join(line for line in open(FIRST_FLIGHT) if not line.startswith(("700", "760")))
    flights = [
        ("near: rolling slowly past the pilot", ["--input", write(tmp, "near.txt", "0 x\n1 a\n")], 600),
        ("far: rolling away 400 m", ["--input", write(tmp, "far.txt", "0 x\n1 s\n150 2\n151 2\n200 8\n")],
         900),
        ("climbing away, then the wreck 91 m out", ["--input", write(tmp, "climb.txt", first_flight)], 700),
        ("high: the circuit at 10 m", ["--autopilot", f"{sys.executable} {CIRCUIT}"], None),
    ]
    for name, source, frames in flights:
        trace, record = os.path.join(tmp, "auto.jsonl"), os.path.join(tmp, "auto.keys")
        limit = ["--frames", str(frames)] if frames else []
        result = run(program, ["--headless", "--auto-zoom", "--trace", trace, "--record", record] + source +
                     limit, stdin=b"y", timeout=120)
        check(result.returncode == 0, f"{name}: status {result.returncode}: {result.stderr!r}")
        sizes = drawn_sizes(trace)
        check(sizes[0] > 48, f"{name}: starts at {sizes[0]} pixels, not too large")
        outside = longest_time_outside(sizes[60:])
        check(outside <= 8, f"{name}: {outside} frames in a row outside the band")
        zoom_keys = [line for line in read_lines(record) if line.endswith((" +", " -"))]
        check(zoom_keys, f"{name}: no zoom key recorded")
        again = os.path.join(tmp, "again.jsonl")
        result = run(other, ["--headless", "--input", record, "--trace", again], stdin=b"y", timeout=120)
        check(result.returncode == 0, f"{name}: replay status {result.returncode}: {result.stderr!r}")
        check(read_lines(again) == read_lines(trace), f"{name}: the replay without --auto-zoom differs")


if __name__ == "__main__":
    sys.exit(program_runner.main(CASE_SET))
