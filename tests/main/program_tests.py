#!/usr/bin/env python3
"""Runs the built programs as a user would and checks what they do: the
command line, the start-up question, scripts, recordings, traces, pictures,
signals and the window.

Usage: program_tests.py CASE PROGRAM [OTHER_PROGRAM] (see program_runner.py)
"""
import os
import shutil
import signal
import subprocess
import sys
import termios
import time

from program_runner import (SKIP, CaseSet, check, exit_status, headless_env, main, open_window, read_lines,
                            recorded_lines, run, spawn_on_pty, start_xvfb, wait_for, window_env, write,
                            xdotool)

CASE_SET = CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone


@case
def bad_command_lines_end_with_status_2(program, tmp):
    for args, needle in [
        (["--bogus"], "unknown option '--bogus'"),
        (["--frames", "-3"], "'--frames'"),
        (["--frames=abc"], "'--frames'"),
        (["--fps", "1e9"], "'--fps'"),
        (["--trace"], "option '--trace' needs a value"),
    ]:
        result = run(program, args)
        check(result.returncode == 2, f"{args}: status {result.returncode}")
        err = result.stderr.decode()
        check(needle in err, f"{args}: {err!r}")
        check(f"Try '{os.path.basename(program)} --help'." in err, f"{args}: no hint in {err!r}")
        check(result.stdout == b"", f"{args}: wrote {result.stdout!r}")
    result = run(program, ["--help"])
    check(result.returncode == 0 and b"--headless" in result.stdout and b"--capture" in result.stdout,
          "--help")


@case
def bad_input_script_is_reported_before_the_run(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n# fine\n5 a\n3 b\n")
    result = run(program, ["--headless", "--input", script], stdin=b"y")
    check(result.returncode == 2, f"status {result.returncode}")
    check(f"{script}:4: frame number smaller" in result.stderr.decode(), result.stderr.decode())
    check(result.stdout == b"", f"ran anyway: {result.stdout!r}")
    result = run(program, ["--headless", "--input", os.path.join(tmp, "missing.txt")], stdin=b"y")
    check(result.returncode == 2 and b"missing.txt" in result.stderr, result.stderr.decode())


@case
def unwritable_outputs_end_with_status_1_before_the_run(program, tmp):
    missing = os.path.join(tmp, "no", "such")
    for args in (["--trace", missing], ["--record", missing], ["--screenshot", missing],
                 ["--capture", missing], ["--capture", write(tmp, "plain", "")]):
        result = run(program, ["--headless"] + args, stdin=b"y")
        check(result.returncode == 1, f"{args}: status {result.returncode}")
        check(args[1].encode() in result.stderr, f"{args}: {result.stderr!r}")
        check(result.stdout == b"", f"{args}: ran anyway")


@case
def write_errors_during_the_run_end_with_status_1(program, tmp):
    if not os.path.exists("/dev/full"):
        return SKIP
    script = write(tmp, "keys.txt", "0 x\n")
    for option in ("--trace", "--record"):
        result = run(program, ["--headless", "--frames", "5", "--input", script, option, "/dev/full"],
                     stdin=b"y")
        check(result.returncode == 1, f"{option}: status {result.returncode}")
        check(b"/dev/full" in result.stderr, f"{option}: {result.stderr!r}")


@case
def start_up_question_through_a_pipe(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n")
    prompt = b"Could not find file (null)\nUse default airplane? (y/n): "
    for answer, status in [(b"y", 0), (b"n", 1), (b"Y", 1), (b"\r", 1), (b"\n", 1), (b"", 1)]:
        result = run(program, ["--headless", "--frames", "2", "--input", script], stdin=answer)
        check(result.returncode == status, f"{answer!r}: status {result.returncode}")
        check(result.stdout == prompt, f"{answer!r}: {result.stdout!r}")


@case
def start_up_question_on_a_terminal(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n")
    args = ["--headless", "--frames", "2", "--input", script]
    for answer, status in [(b"y", 0), (b"n", 1)]:
        pid, master, before = spawn_on_pty(program, args)
        wait_for(master, b"(y/n): ")
        time.sleep(0.2)
        during = termios.tcgetattr(master)
        check(not during[3] & termios.ECHO, "echo is on while the key is read")
        check(not during[3] & termios.ICANON, "the terminal is line-buffered while the key is read")
        os.write(master, answer)
        # The answer is not echoed, but the prompt's line is ended.
        after_answer = wait_for(master, b"\n")
        check(after_answer.startswith(b"\r\n"), f"{answer!r}: then {after_answer!r}")
        got = exit_status(pid)
        check(got == status, f"{answer!r}: status {got}")
        after = termios.tcgetattr(master)
        check(after[3] == before[3], "the terminal's mode was not restored")
        os.close(master)
    for signal_number, status in [(signal.SIGINT, 0), (signal.SIGTERM, 128 + signal.SIGTERM)]:
        pid, master, before = spawn_on_pty(program, args)
        wait_for(master, b"(y/n): ")
        time.sleep(0.2)
        os.kill(pid, signal_number)
        got = exit_status(pid)
        check(got == status, f"signal {signal_number}: status {got}")
        check(termios.tcgetattr(master)[3] == before[3], "the terminal's mode was not restored")
        os.close(master)


@case
def no_display_means_no_graphics(program, tmp):
    # An empty driver name counts as none; drivers that show nothing to
    # anyone are refused.  Without XDG_RUNTIME_DIR a Wayland client library
    # would add a line of its own.
    name = os.path.basename(program)
    hint = f"{name}: no display: set DISPLAY, or use --headless\n".encode()
    refused = f"{name}: no display: the video driver 'dummy' shows no window (use --headless)\n"
    for driver, error in ((None, hint), ("", hint), ("dummy", refused.encode()),
                          ("offscreen", None)):
        env = headless_env()
        env.pop("XDG_RUNTIME_DIR", None)
        if driver is not None:
            env["SDL_VIDEODRIVER"] = driver
        result = run(program, [], stdin=b"y", env=env, timeout=20)
        check(result.returncode == 1, f"SDL_VIDEODRIVER={driver!r}: status {result.returncode}")
        check(result.stdout.endswith(b"Could not initialize graphics!\n"),
              f"SDL_VIDEODRIVER={driver!r}: {result.stdout!r}")
        check(error is None or result.stderr == error,
              f"SDL_VIDEODRIVER={driver!r}: {result.stderr!r}")
    env["SDL_VIDEODRIVER"] = "dummy"
    result = run(program, ["--headless", "--frames", "2", "--input", write(tmp, "k.txt", "0 x\n")],
                 stdin=b"y", env=env)
    check(result.returncode == 0, f"--headless with a dummy driver: status {result.returncode}")


@case
def headless_wait_without_keys_fails(program, tmp):
    result = run(program, ["--headless"], stdin=b"y")
    check(result.returncode == 1, f"status {result.returncode}")
    check(b"no keys left" in result.stderr, f"{result.stderr!r}")


@case
def frames_limit_ends_like_the_quit_key(program, tmp):
    script = write(tmp, "keys.txt", "0 xa\n3 4\n")
    trace = os.path.join(tmp, "trace.json")
    result = run(program, ["--headless", "--frames=7", "--input", script, "--trace", trace], stdin=b"y")
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    lines = read_lines(trace)
    check(len(lines) == 7, f"{len(lines)} trace lines")
    check(lines[0].startswith('{"frame":0,"key":97,'), lines[0][:40])
    check(lines[1].startswith('{"frame":1,"key":null,'), lines[1][:40])
    check(lines[3].startswith('{"frame":3,"key":52,'), lines[3][:40])
    check(all('"bQuit":0' in line for line in lines), "bQuit set by --frames")


@case
def record_and_replay_give_the_same_trace(program, tmp):
    script = write(tmp, "keys.txt", "# climb out\n0 xs\n5 \\x00H\n30 2222\n60 4\\\\\n90  + -\n200 q\n")
    first, second = os.path.join(tmp, "first.json"), os.path.join(tmp, "second.json")
    record = os.path.join(tmp, "record.txt")
    result = run(program, ["--headless", "--input", script, "--trace", first, "--record", record],
                 stdin=b"y")
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    recorded = recorded_lines(record)
    check(recorded[:3] == ["0 xs", "5 \\x00", "6 H"], f"{recorded[:3]}")
    check(all(not line.endswith(" ") for line in recorded), "a recorded line ends in a blank")
    result = run(program, ["--headless", "--input", record, "--trace", second], stdin=b"y")
    check(result.returncode == 0, f"replay status {result.returncode}")
    with open(first, "rb") as a, open(second, "rb") as b:
        check(a.read() == b.read(), "the replay's trace differs")


@case
def bad_controls_file_is_reported_before_the_run(program, tmp):
    trace = os.path.join(tmp, "trace.json")
    for text, needle in [
        ("aileron axis 0\nrudder axis 3\n", ":2: unknown control 'rudder'"),
        ("throttle axis 2 expo 3\n", ":1: 'expo' needs a number from 0 to 1, not '3'"),
        ("# nothing\n", ": maps no control"),
    ]:
        controls = write(tmp, "pad.map", text)
        result = run(program, ["--headless", "--controls", controls, "--trace", trace], stdin=b"y")
        check(result.returncode == 2, f"{text!r}: status {result.returncode}")
        check(controls + needle in result.stderr.decode(), f"{text!r}: {result.stderr!r}")
        check(result.stdout == b"" and not os.path.exists(trace), f"{text!r}: ran anyway")
    result = run(program, ["--list-controllers", "--controls", os.path.join(tmp, "missing.map")])
    check(result.returncode == 2 and b"missing.map" in result.stderr, f"{result.stderr!r}")


@case
def control_lines_set_the_controls_and_are_recorded(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n2:throttle 0x1p+0\n2:aileron -0.5\n3 4\n3:aileron 0x1.8p-1\n6 q\n")
    trace, record = os.path.join(tmp, "trace.json"), os.path.join(tmp, "record.txt")
    result = run(program, ["--headless", "--input", script, "--trace", trace, "--record", record],
                 stdin=b"y")
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    lines = read_lines(trace)
    check('"fStickXPos":"0x0p+0"' in lines[1] and '"fEnginePower":"0x0p+0"' in lines[1], lines[1])
    check('"fStickXPos":"-0x1p-1"' in lines[2] and '"fEnginePower":"0x1p+0"' in lines[2], lines[2])
    # The key is read first; the control line of the same frame wins.
    check('"key":52,"fStickXPos":"0x1.8p-1"' in lines[3], lines[3])
    check(recorded_lines(record) == ["0 x", "2:throttle 0x1p+0", "2:aileron -0x1p-1", "3 4",
                                 "3:aileron 0x1.8p-1", "6 q"], f"{read_lines(record)}")
    # Listing the devices works whatever is plugged in, and so does a
    # headless run that reads them.
    result = run(program, ["--list-controllers"], env=headless_env())
    check(result.returncode == 0 and result.stdout, f"status {result.returncode}: {result.stderr!r}")
    controls = write(tmp, "pad.map", "throttle axis righttrigger\n")
    result = run(program, ["--headless", "--controls", controls, "--frames", "3", "--input", script],
                 stdin=b"y")
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")


@case
@both_programs
def both_programs_write_identical_traces(program, tmp, other):
    script = write(tmp, "keys.txt", "0 xs\n20 2222\n70 44\n120 +\n300 -\n400 8888888888\n700 i\n800 q\n")
    traces = []
    for index, binary in enumerate((program, other)):
        trace = os.path.join(tmp, f"trace{index}.json")
        result = run(binary, ["--headless", "--input", script, "--trace", trace], stdin=b"y")
        check(result.returncode == 0, f"{binary}: status {result.returncode}")
        traces.append(read_lines(trace))
    for a, b in zip(*traces):
        check(a == b, f"first difference:\n{a}\n{b}")
    check(len(traces[0]) == len(traces[1]), "trace lengths differ")


@case
def signals_end_a_flight_cleanly(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n2000000000:end\n")
    for signal_number, status in [(signal.SIGINT, 0), (signal.SIGTERM, 128 + signal.SIGTERM),
                                  (signal.SIGHUP, 128 + signal.SIGHUP)]:
        trace = os.path.join(tmp, "trace.json")
        child = subprocess.Popen([program, "--headless", "--input", script, "--trace", trace],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        child.stdin.write(b"y")
        child.stdin.close()
        time.sleep(0.5)
        child.send_signal(signal_number)
        check(child.wait(timeout=10) == status, f"signal {signal_number}: status {child.returncode}")
        with open(trace, "rb") as f:
            text = f.read()
        check(text.endswith(b"]]}\n"), f"signal {signal_number}: the last line is cut")
    # While the intro or a frame waits for a piped script's next line.
    for lines in (b"", b"0 x\n"):
        for signal_number, status in [(signal.SIGINT, 0), (signal.SIGTERM, 128 + signal.SIGTERM)]:
            read_end, write_end = os.pipe()
            child = subprocess.Popen([program, "--headless", "--input", f"/dev/fd/{read_end}",
                                      write(tmp, "ok.air", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n")],
                                     pass_fds=(read_end,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
            os.close(read_end)
            os.write(write_end, lines)
            time.sleep(0.5)
            child.send_signal(signal_number)
            err = child.communicate(timeout=10)[1]
            os.close(write_end)
            check(child.returncode == status and err == b"",
                  f"{lines!r}, signal {signal_number}: status {child.returncode}: {err!r}")


@case
def pictures_of_the_intro_and_every_frame(program, tmp):
    script = write(tmp, "keys.txt", "0 x\n")
    shot = os.path.join(tmp, "shot.png")
    result = run(program, ["--headless", "--frames", "3", "--input", script, "--capture", tmp,
                           "--screenshot", shot], stdin=b"y")
    check(result.returncode == 0, f"status {result.returncode}: {result.stderr!r}")
    for name in ("intro.png", "frame-000000.png", "frame-000002.png", "shot.png"):
        with open(os.path.join(tmp, name), "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", f"{name} is no PNG")
    check(not os.path.exists(os.path.join(tmp, "frame-000003.png")), "a frame too many")
    with open(shot, "rb") as a, open(os.path.join(tmp, "frame-000002.png"), "rb") as b:
        check(a.read() == b.read(), "the screenshot is not the last frame")
    # Declining the default airplane shows nothing: the file stays as it was.
    with open(shot, "rb") as f:
        before = f.read()
    result = run(program, ["--headless", "--screenshot", shot], stdin=b"n")
    with open(shot, "rb") as f:
        check(result.returncode == 1 and f.read() == before, "screenshot without graphics")


@case
@alone
def window_takes_typed_keys_and_quits(program, tmp):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        return SKIP
    server, number = start_xvfb()
    try:
        env = window_env(number)
        trace, record = os.path.join(tmp, "trace.json"), os.path.join(tmp, "record.txt")
        child, window = open_window(program, env, ["--trace", trace, "--record", record])
        xdotool(env, "windowfocus", "--sync", window)
        time.sleep(0.3)
        # Num Lock is off (until xdotool turns it on to type KP_8): the
        # keypad's + and - are one key each all the same.
        for keys in (["x"], ["a"], ["Up"], ["KP_Add"], ["KP_Subtract"], ["KP_8"], ["4"]):
            xdotool(env, "key", *keys)
            time.sleep(0.15)
        xdotool(env, "key", "q")
        check(child.wait(timeout=20) == 0, f"status {child.returncode}")
        lines = read_lines(trace)
        keys = [line.split(",")[1] for line in lines if '"key":null' not in line]
        check(keys == ['"key":97', '"key":0', '"key":72', '"key":43', '"key":45', '"key":56',
                       '"key":52', '"key":113'],
              f"keys in the trace: {keys}")
        check('"bQuit":1' in lines[-1], "the last frame does not quit")
        # The window's recording replays headless to the same trace.
        again = os.path.join(tmp, "again.json")
        result = run(program, ["--headless", "--input", record, "--trace", again], stdin=b"y")
        check(result.returncode == 0, f"replay status {result.returncode}")
        check(read_lines(again) == lines, "the replay of the window's recording differs")
        # Ctrl+C in the terminal while the intro waits: a clean end, status 0,
        # and every output is this run's: no frame, and a GIF of none.
        gif = os.path.join(tmp, "intro.gif")
        for path in (trace, record, gif):
            write(tmp, os.path.basename(path), "old")
        child, _ = open_window(program, env, ["--trace", trace, "--record", record, "--gif", gif])
        time.sleep(0.3)
        child.send_signal(signal.SIGINT)
        check(child.wait(timeout=20) == 0, f"SIGINT on the intro: status {child.returncode}")
        check(read_lines(trace) == [] and recorded_lines(record) == [], "the intro left old frames")
        with open(gif, "rb") as f:
            picture = f.read()
        # The header, the screen and its 16 colours, the loop block, the end.
        check(picture[:6] == b"GIF89a" and
              picture[6 + 7 + 3 * 16:] == b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00;",
              f"the intro's GIF holds a frame: {picture!r}")
    finally:
        server.terminate()
        server.wait(timeout=10)


@case
@alone
def window_shows_the_intro_as_captured_headless(program, tmp):
    if any(shutil.which(tool) is None for tool in ("Xvfb", "xdotool", "import", "convert", "compare")):
        return SKIP
    captured = os.path.join(tmp, "capture")
    os.mkdir(captured)
    result = run(program, ["--headless", "--frames", "1", "--capture", captured, "--input",
                           write(tmp, "keys.txt", "0 x\n")], stdin=b"y")
    check(result.returncode == 0, f"headless capture: status {result.returncode}")
    server, number = start_xvfb()
    try:
        env = window_env(number)
        # Without the status strip the window is the picture alone, as it was.
        child, window = open_window(program, env, ["--no-status"])
        time.sleep(1.0)  # let the intro be presented
        shot = os.path.join(tmp, "window.png")
        subprocess.run(["import", "-window", window.decode(), shot], env=env, check=True, timeout=20)
        size = subprocess.run(["identify", "-format", "%wx%h", shot], capture_output=True,
                              text=True).stdout
        # The 640 x 350 page stretched to the window's 4:3 shape, pixel for pixel.
        expected = os.path.join(tmp, "expected.png")
        subprocess.run(["convert", os.path.join(captured, "intro.png"), "-sample", size + "!",
                        expected], check=True)
        compared = subprocess.run(["compare", "-metric", "AE", shot, expected, "null:"],
                                  capture_output=True, text=True)
        width, height = (int(n) for n in size.split("x"))
        differing = float(compared.stderr.split()[0])
        print(f"{differing:.0f} of {width * height} pixels differ")
        check(differing <= 0.01 * width * height,
              f"{differing:.0f} of {width * height} pixels differ from the headless intro")
        child.send_signal(signal.SIGINT)
        check(child.wait(timeout=20) == 0, f"status {child.returncode}")
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main(CASE_SET))
