#!/usr/bin/env python3
"""Runs the programs as a user would to look at a flight: the animated GIF
(--gif) against the captured PNGs, and the replay in the window (--replay)
under Xvfb, steered with xdotool and read from the window's title.

Usage: look_at_a_flight_tests.py CASE PROGRAM [OTHER_PROGRAM]
Exit status 0 when the case passes, 77 when it cannot run here.
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

import program_runner
from program_runner import (SKIP, check, errors_of, open_window, read_lines, run, start_xvfb, window_env,
                           write, xdotool)

CASE_SET = program_runner.CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
FIRST_FLIGHT = os.path.join(EXAMPLES, "first-flight.txt")


def magick(*args):
    return subprocess.run(list(args), capture_output=True, check=True, timeout=120).stdout


def frames_as_rgb(*pictures):
    """Every frame of the pictures, as ImageMagick decodes them, in raw RGB."""
    return magick("convert", *pictures, "-coalesce", "-depth", "8", "rgb:-")


@case
def gif_shows_every_frame_as_captured(program, tmp):
    if shutil.which("convert") is None:
        return SKIP
    frames = 200  # the take-off run and the climb: the picture changes a lot
    capture = os.path.join(tmp, "capture")
    os.mkdir(capture)
    for fps in (30, 24):
        gif = os.path.join(tmp, f"flight-{fps}.gif")
        result = run(program, ["--headless", "--input", FIRST_FLIGHT, "--frames", str(frames), "--fps", str(fps),
                               "--gif", gif, "--capture", capture], stdin=b"y")
        check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
        delays = [int(d) for d in magick("identify", "-format", "%T\n", gif).split()]
        check(len(delays) == frames, f"{len(delays)} frames in the GIF, not {frames}")
        check(abs(sum(delays) - frames * 100 / fps) <= 1, f"delays add up to {sum(delays)} hundredths at {fps} fps")
        check(max(delays) - min(delays) <= 1, f"uneven delays at {fps} fps: {sorted(set(delays))}")
    pngs = [os.path.join(capture, f"frame-{k:06d}.png") for k in range(frames)]
    check(frames_as_rgb(gif) == frames_as_rgb(*pngs), "the GIF's frames differ from the captured PNGs")
    geometry = magick("identify", "-format", "%W %H %w %h\n", gif).decode().split("\n")
    check(geometry[0] == "640 350 640 350", f"the first frame is not the whole picture: {geometry[0]}")
    check(any(g and g.split()[2:] != ["640", "350"] for g in geometry[1:]), "every frame is stored whole")


@case
@both_programs
def both_programs_write_identical_gifs(program, tmp, other):
    gifs = []
    for name, binary in (("a", program), ("b", other)):
        gifs.append(os.path.join(tmp, name + ".gif"))
        result = run(binary, ["--headless", "--input", FIRST_FLIGHT, "--gif", gifs[-1]], stdin=b"y")
        check(result.returncode == 0, f"{binary}: status {result.returncode}: {result.stderr!r}")
    with open(gifs[0], "rb") as a, open(gifs[1], "rb") as b:
        check(a.read() == b.read(), "the programs wrote different GIFs")


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a failing write, not a killed program


@case
def gif_errors_leave_existing_files_alone(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n")
    result = run(program, ["--headless", "--frames", "3", "--input", script, "--gif", os.path.join(tmp, "no", "a.gif")],
                 stdin=b"y")
    check(result.returncode == 1 and result.stdout == b"", f"unwritable folder: status {result.returncode}")
    check(b"no/a.gif" in result.stderr, f"unwritable folder: {result.stderr!r}")
    old = write(tmp, "old.gif", "old")
    child = subprocess.run([program, "--headless", "--frames", "300", "--input", FIRST_FLIGHT, "--gif", old],
                           input=b"y", capture_output=True, preexec_fn=limit_file_size, timeout=60)
    check(child.returncode == 1, f"a full disk: status {child.returncode}")
    check(b"error writing" in child.stderr and b"old.gif" in child.stderr, f"a full disk: {child.stderr!r}")
    with open(old) as f:
        check(f.read() == "old", "the old file was changed")
    check(sorted(os.listdir(tmp)) == ["keys.txt", "old.gif"], f"left behind: {os.listdir(tmp)}")


@case
def a_failed_run_leaves_the_old_pictures(program, tmp):
    airplane = os.path.join(EXAMPLES, "glider.air")
    runs = [
        ("the script ran out", ["--input", write(tmp, "out.txt", "0 x\n5 a\n")], 1),
        ("a bad autopilot line", ["--autopilot", "read hello; echo jump"], 2),
        ("the autopilot ended", ["--autopilot", "read hello; echo; exit 3"], 1),
    ]
    for what, args, status in runs:
        gif = write(tmp, "old.gif", "old")
        screenshot = write(tmp, "old.png", "old")
        result = run(program, ["--headless", "--gif", gif, "--screenshot", screenshot, airplane] + args)
        check(result.returncode == status, f"{what}: status {result.returncode}: {result.stderr!r}")
        for old in (gif, screenshot):
            with open(old, "rb") as f:
                check(f.read() == b"old", f"{what}: {os.path.basename(old)} was replaced")
        check(not [n for n in os.listdir(tmp) if ".part" in n], f"{what}: left behind: {os.listdir(tmp)}")


def gif_frame_count(path):
    return len(magick("identify", "-format", "%T\n", path).split())


def gif_blocks(data):
    """The frames of a GIF file, read block by block; an error unless the
    file is whole (its trailer after the last frame)."""
    check(data[:6] == b"GIF89a", "no GIF header")
    position = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    frames = 0

    def skip_sub_blocks(at):
        while data[at] != 0:
            at += data[at] + 1
        return at + 1

    while data[position] != 0x3B:
        if data[position] == 0x21:
            position = skip_sub_blocks(position + 2)
        else:
            check(data[position] == 0x2C, f"no block at byte {position}")
            flags = data[position + 9]
            position += 10 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
            position = skip_sub_blocks(position + 1)
            frames += 1
    check(position == len(data) - 1, "bytes after the trailer")
    return frames


@case
def gif_is_the_same_on_any_number_of_encoder_threads(program, tmp):
    pictures = set()
    # Values that are not a number of threads from 1 to 8 mean the default.
    for threads in ("1", "3", "8", "0", "many"):
        gif = os.path.join(tmp, f"flight-{threads}.gif")
        env = dict(os.environ, WINGSIM_GIF_THREADS=threads)
        result = run(program, ["--headless", "--input", FIRST_FLIGHT, "--gif", gif], stdin=b"y", env=env)
        check(result.returncode == 0, f"{threads} threads: status {result.returncode}: {result.stderr!r}")
        with open(gif, "rb") as f:
            pictures.add(f.read())
    check(len(pictures) == 1, "the GIFs differ with the number of threads")
    # Ended by a signal mid-flight, the GIF holds every frame the trace does.
    script = write(tmp, "keys.txt", "0 x\n2000000000:end\n")
    gif, trace = os.path.join(tmp, "stopped.gif"), os.path.join(tmp, "stopped.jsonl")
    airplane = write(tmp, "default.air", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n")
    child = subprocess.Popen([program, "--headless", "--input", script, "--gif", gif, "--trace", trace,
                              airplane], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             env=dict(os.environ, WINGSIM_GIF_THREADS="4"))
    time.sleep(0.5)
    child.send_signal(signal.SIGTERM)
    check(child.wait(timeout=20) == 128 + signal.SIGTERM, f"status {child.returncode}")
    with open(gif, "rb") as f:
        frames = gif_blocks(f.read())
    check(frames > 1 and frames == len(read_lines(trace)),
          f"{frames} frames in the GIF, {len(read_lines(trace))} in the trace")


@case
def gif_writes_through_links_fifos_and_devices(program, tmp):
    if shutil.which("convert") is None:
        return SKIP
    keys = write(tmp, "keys.txt", "0 x\n3 q\n")
    # A link to a file: the file it points to is replaced, the link stays.
    real = write(tmp, "real.gif", "old")
    link = os.path.join(tmp, "link.gif")
    os.symlink("real.gif", link)
    result = run(program, ["--headless", "--input", keys, "--gif", link], stdin=b"y")
    check(result.returncode == 0, f"link: status {result.returncode}: {result.stderr!r}")
    check(os.path.islink(link) and os.readlink(link) == "real.gif", "the link was replaced")
    check(gif_frame_count(real) == 4, "the file behind the link holds no new picture")
    # A FIFO: its reader gets the picture and the FIFO stays one.
    fifo = os.path.join(tmp, "fifo.gif")
    os.mkfifo(fifo)
    reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE)
    result = run(program, ["--headless", "--input", keys, "--gif", fifo], stdin=b"y")
    picture = reader.communicate(timeout=60)[0]
    check(result.returncode == 0, f"FIFO: status {result.returncode}: {result.stderr!r}")
    check(picture.startswith(b"GIF89a") and picture.endswith(b";"), "the FIFO's reader got no GIF")
    check(os.path.exists(fifo) and not os.path.isfile(fifo), "the FIFO was replaced")
    # A device: written through.  Only as another user than root: as root a
    # fault here would replace the machine's /dev/null.
    if os.geteuid() != 0:
        result = run(program, ["--headless", "--input", keys, "--gif", os.devnull], stdin=b"y")
        check(result.returncode == 0, f"{os.devnull}: status {result.returncode}: {result.stderr!r}")
    check(sorted(os.listdir(tmp)) == ["fifo.gif", "keys.txt", "link.gif", "real.gif"],
          f"left behind: {sorted(os.listdir(tmp))}")


def window_title(env, window):
    return xdotool(env, "getwindowname", window).stdout.decode("utf-8", "replace").strip()


def wait_for_title(env, window, predicate, what, timeout=20):
    deadline = time.monotonic() + timeout
    title = ""
    while time.monotonic() < deadline:
        title = window_title(env, window)
        if predicate(title):
            return title
        time.sleep(0.05)
    raise AssertionError(f"{what}: the title stays {title!r}")


def replay_clock(title):
    """The time shown, in tenths of a second: 'wingsim — replay 0:12.4 / ...'."""
    minutes, seconds = title.split("replay ")[1].split(" ")[0].split(":")
    return int(minutes) * 600 + round(float(seconds) * 10)


@case
@alone
def replay_keys_land_on_the_right_frames(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    result = run(program, ["--replay", write(tmp, "empty.txt", "# no keys\n")], stdin=b"y")
    check(result.returncode == 2 and b"holds no frame to replay" in result.stderr, f"empty: {result.stderr!r}")
    expected = os.path.join(tmp, "expected.jsonl")
    result = run(program, ["--headless", "--input", FIRST_FLIGHT, "--trace", expected], stdin=b"y")
    check(result.returncode == 0, f"headless run: status {result.returncode}")
    trace = os.path.join(tmp, "trace.jsonl")
    server, number = start_xvfb()
    try:
        env = window_env(number)
        # By class: xdotool does not match a name outside Latin-1.
        child, window = open_window(program, env, ["--replay", FIRST_FLIGHT, "--trace", trace],
                                    search=("--class", f"^{os.path.basename(program)}$"))
        xdotool(env, "windowfocus", "--sync", window)
        wait_for_title(env, window, lambda t: "replay" in t and replay_clock(t) >= 5, "playing")

        def press(key, what, predicate):
            xdotool(env, "key", key)
            return wait_for_title(env, window, predicate, what)

        paused = press("space", "pause", lambda t: t.endswith(" paused"))
        time.sleep(0.3)
        now = replay_clock(window_title(env, window))
        check(replay_clock(paused) == now, "the clock runs on while paused")
        for _ in range(3):  # three frames are a tenth of a second
            xdotool(env, "key", "period")
        wait_for_title(env, window, lambda t: replay_clock(t) == now + 1, "three steps")
        xdotool(env, "key", "Home")
        home = wait_for_title(env, window, lambda t: replay_clock(t) == 0, "home")
        check(home.endswith("\u00d71 paused"), f"home: {home!r}")
        press("Right", "forward", lambda t: replay_clock(t) == 50)
        press("Right", "forward again", lambda t: replay_clock(t) == 100)
        press("Left", "back", lambda t: replay_clock(t) == 50)
        for key, speed in (("bracketright", "\u00d72"), ("bracketright", "\u00d74"), ("bracketleft", "\u00d72")):
            press(key, speed, lambda t, s=speed: f" {s} " in t)
        for _ in range(3):
            xdotool(env, "key", "period")
        wait_for_title(env, window, lambda t: replay_clock(t) == 51, "steps after the jumps")
        press("Right", "forward after the steps", lambda t: replay_clock(t) == 101)
        # Forward to the end: the replay stops before its last frame (the quit key).
        for _ in range(4):
            xdotool(env, "key", "Right")
        end = wait_for_title(env, window, lambda t: replay_clock(t) == 253, "the end")
        check(end.endswith("paused") and "/ 0:25.4" in end, f"the end: {end!r}")
        check(child.poll() is None, "the replay ended before its last frame")
        xdotool(env, "key", "space")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}: {errors_of(child)!r}")
        check(read_lines(trace) == read_lines(expected), "the replay's trace differs from the flight's")
    finally:
        server.terminate()
        server.wait(timeout=10)


@case
@alone
def a_replay_stays_at_the_end_of_a_script_without_quit(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    script = write(tmp, "no-quit.txt", "0 x\n41 a\n")  # 42 frames: 1.4 s
    server, number = start_xvfb()
    try:
        env = window_env(number)
        child, window = open_window(program, env, ["--replay", script],
                                    search=("--class", f"^{os.path.basename(program)}$"))
        xdotool(env, "windowfocus", "--sync", window)
        wait_for_title(env, window, lambda t: t.endswith(" paused") and "/ 0:01.4" in t,
                       "the pause before the last frame")
        xdotool(env, "key", "space")
        time.sleep(1.0)  # the time for some thirty frames more
        for key in ("space", "period", "Right"):
            xdotool(env, "key", key)
        time.sleep(0.3)
        title = window_title(env, window)
        check(title.endswith("replay 0:01.4 / 0:01.4 \u00d71 paused"), f"after the end: {title!r}")
        xdotool(env, "key", "q")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}: {errors_of(child)!r}")
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(program_runner.main(CASE_SET))
