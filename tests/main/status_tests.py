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


def crash_replay(program, tmp):
    """A recording that crashes and ends at frame 400, so a replay of it
    pauses by itself on its crashed last frame; returns the recording, the
    headless capture of that frame and its status line's two rows."""
    script = "".join(line for line in open(FIRST_FLIGHT) if not line.startswith(("700", "760")))
    recording = write(tmp, "crash.txt", script + "400:end\n")
    captured = os.path.join(tmp, "capture")
    os.makedirs(captured, exist_ok=True)
    status = os.path.join(tmp, "status.txt")
    result = run(program, ["--headless", "--fps", "120", "--input", recording, "--capture", captured,
                           "--status", status], stdin=b"y")
    check(result.returncode == 0, f"headless: status {result.returncode}: {result.stderr!r}")
    shown_frame = 399
    state, figures = read_lines(status)[shown_frame].split("  |  ")
    check(state.startswith("CRASHED"), f"frame {shown_frame} is not crashed: {state!r}")
    return recording, os.path.join(captured, f"frame-{shown_frame:06d}.png"), state, figures


def window_title(env, window):
    return program_runner.xdotool(env, "getwindowname", window).stdout.decode("utf-8", "replace").strip()


def replay_until_paused(program, env, args):
    """Opens the window on a replay and waits until it pauses by itself;
    returns (process, window, title)."""
    child, window = open_window(program, env, args, search=("--class", f"^{os.path.basename(program)}$"))
    deadline = time.monotonic() + 30
    title = ""
    while not title.endswith("paused") and time.monotonic() < deadline:
        title = window_title(env, window)
        time.sleep(0.1)
    check(title.endswith("paused"), f"the replay did not pause: {title!r}")
    return child, window, title


def picture_differences(pixels, left, top, shown, picture_height, capture):
    """How many pixels of the picture area differ from the capture scaled
    nearest-neighbour."""
    page, page_width, page_height = rgb_rows(capture)
    return sum(pixels[top + y][left + x] != page[nearest(y, page_height, picture_height)][
        nearest(x, page_width, shown)] for y in range(picture_height) for x in range(shown))


@case
@alone
def window_strip_shows_the_status_below_the_picture(program, tmp):
    """A replay paused by itself before its last frame: the picture area is
    the headless capture of that frame, the strip holds the state (crashed,
    with the replay's position) and the figures, in the font."""
    if any(shutil.which(tool) is None for tool in ("Xvfb", "xdotool", "import", "convert", "identify")):
        return SKIP
    recording, capture, state, figures = crash_replay(program, tmp)
    server, number = start_xvfb()
    try:
        env = window_env(number)
        child, window, title = replay_until_paused(program, env, ["--fps", "120", "--replay", recording])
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
    differing = picture_differences(pixels, left, top, shown, picture_height, capture)
    check(differing == 0, f"{differing} pixels of the picture area differ from the headless capture")
    position = title.split("\u2014 ", 1)[1]
    ink = strip_ink([f"{state}  {position}", figures])
    strip_top = top + picture_height
    wrong = sum((pixels[strip_top + y][left + x] != b"\0\0\0") != ink[nearest(y, 28, strip_height)][
        nearest(x, 640, shown)] for y in range(strip_height) for x in range(shown))
    check(wrong == 0, f"{wrong} pixels of the strip differ from '{state}  {position}' / '{figures}'")


FULL_SCREEN = (1280, 720)


def start_window_manager(env, tmp):
    """Starts openbox on the test's display (full screen needs a window
    manager to honour it) and waits until it manages windows: its start-up
    command runs then.  Its settings and files stay in tmp."""
    ready = os.path.join(tmp, "manager-ready")
    home = os.path.join(tmp, "manager-home")
    os.makedirs(home, exist_ok=True)
    manager_env = dict(env, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home, XDG_DATA_HOME=home)
    manager = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"touch {ready}"], env=manager_env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(ready):
        check(manager.poll() is None, f"openbox ended: status {manager.returncode}")
        check(time.monotonic() < deadline, "openbox did not start")
        time.sleep(0.1)
    return manager


def window_size(env, window):
    out = program_runner.xdotool(env, "getwindowgeometry", "--shell", window).stdout.decode()
    fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))


def wait_for_size(env, window, size):
    """The window's size once it is size, or after 20 s."""
    deadline = time.monotonic() + 20
    while window_size(env, window) != size and time.monotonic() < deadline:
        time.sleep(0.1)
    return window_size(env, window)


def full_screen_shot(program, env, args, tmp, name):
    """The paused replay switched to full screen by F11: a screenshot of the
    whole screen, and the window's size when switched back."""
    child, window, title = replay_until_paused(program, env, args)
    try:
        windowed = window_size(env, window)
        program_runner.xdotool(env, "windowactivate", "--sync", window)
        program_runner.xdotool(env, "key", "F11")
        size = wait_for_size(env, window, FULL_SCREEN)
        check(size == FULL_SCREEN, f"{name}: F11 gave a window of {size}, not the screen")
        time.sleep(0.5)
        shot = os.path.join(tmp, f"{name}.png")
        subprocess.run(["import", "-window", "root", shot], env=env, check=True, timeout=20)
        program_runner.xdotool(env, "key", "F11")
        back = wait_for_size(env, window, windowed)
        check(back == windowed, f"{name}: F11 again gave {back}, not the window's {windowed}")
    finally:
        child.terminate()
        child.wait(timeout=20)
    return shot, title


def ink_outside(pixels, left, top, shown, picture_height):
    """Where the screen outside the picture area is not black."""
    return [[pixels[y][x] != b"\0\0\0" and not (left <= x < left + shown and top <= y < top + picture_height)
             for x in range(len(pixels[0]))] for y in range(len(pixels))]


@case
@alone
def full_screen_keeps_the_picture_4_3_with_the_strip_below(program, tmp):
    """F11 under a window manager on a 16:9 screen: the paused replay's
    picture is the headless capture, 4:3 and centred between black bands,
    with the strip's text below it and nothing else lit; with --no-status
    the picture alone, as tall as the screen; F11 again gives the window
    back."""
    if any(shutil.which(tool) is None for tool in ("Xvfb", "xdotool", "import", "convert", "identify", "openbox")):
        return SKIP
    recording, capture, state, figures = crash_replay(program, tmp)
    width, height = FULL_SCREEN
    server, number = start_xvfb(f"{width}x{height}x24")
    try:
        env = window_env(number)
        manager = start_window_manager(env, tmp)
        try:
            args = ["--fps", "120", "--replay", recording]
            with_strip, title = full_screen_shot(program, env, args, tmp, "full-screen")
            alone, _ = full_screen_shot(program, env, args + ["--no-status"], tmp, "full-screen-no-status")
        finally:
            manager.terminate()
            manager.wait(timeout=10)
    finally:
        server.terminate()
        server.wait(timeout=10)
    pixels, _, _ = rgb_rows(with_strip)
    left, top, shown, picture_height, strip_height = layout_with_strip(width, height)
    check(left > 0, f"no black bands beside the picture: {shown} of {width} wide")
    differing = picture_differences(pixels, left, top, shown, picture_height, capture)
    check(differing == 0, f"full screen: {differing} pixels of the picture area differ from the capture")
    position = title.split("\u2014 ", 1)[1]
    ink = strip_ink([f"{state}  {position}", figures])
    lit = ink_outside(pixels, left, top, shown, picture_height)
    strip_top = top + picture_height
    expected = [[strip_top <= y < strip_top + strip_height and left <= x < left + shown and
                 ink[nearest(y - strip_top, 28, strip_height)][nearest(x - left, 640, shown)]
                 for x in range(width)] for y in range(height)]
    wrong = sum(lit[y][x] != expected[y][x] for y in range(height) for x in range(width))
    check(wrong == 0, f"full screen: {wrong} pixels outside the picture differ from the strip's text")
    pixels, _, _ = rgb_rows(alone)
    shown, picture_height = height * 4 // 3, height
    left = (width - shown) // 2
    differing = picture_differences(pixels, left, 0, shown, picture_height, capture)
    check(differing == 0, f"--no-status: {differing} pixels of the picture area differ from the capture")
    lit = sum(map(sum, ink_outside(pixels, left, 0, shown, picture_height)))
    check(lit == 0, f"--no-status: {lit} pixels lit outside the picture")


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
