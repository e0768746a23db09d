#!/usr/bin/env python3
"""Runs the built programs as a user would and checks what they do.

Usage: program_tests.py CASE PROGRAM [OTHER_PROGRAM]
Exit status 0 when the case passes, 77 when it cannot run here (no Xvfb).
"""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

SKIP = 77


class CaseSet:
    """The cases of one test file, each a function (program, tmp, ...), and
    how ctest runs each (--list prints it): once per program ("each"), once
    with both programs ("both"), or once per program and alone
    ("each-alone": the window tests, one display at a time).  Use its
    decorators: @case, and under it @both_programs or @alone."""

    def __init__(self):
        self.cases = {}
        self.kinds = {}

    def case(self, function):
        self.cases[function.__name__] = function
        self.kinds.setdefault(function.__name__, "each")
        return function

    def both_programs(self, function):
        self.kinds[function.__name__] = "both"
        return function

    def alone(self, function):
        self.kinds[function.__name__] = "each-alone"
        return function


CASE_SET = CaseSet()
case, both_programs, alone = CASE_SET.case, CASE_SET.both_programs, CASE_SET.alone


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(program, args, stdin=b"", env=None, cwd=None, timeout=60):
    return subprocess.run([program] + args, input=stdin, capture_output=True,
                          env=env, cwd=cwd, timeout=timeout)


def headless_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    return env


def write(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def read_lines(path):
    with open(path) as f:
        return f.read().splitlines()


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


def wait_for(fd, needle, timeout=10):
    seen = b""
    deadline = time.monotonic() + timeout
    while needle not in seen:
        left = deadline - time.monotonic()
        check(left > 0, f"timed out waiting for {needle!r}, saw {seen!r}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                seen += os.read(fd, 1024)
            except OSError:
                break
    return seen


def spawn_on_pty(program, args):
    """Starts the program on a new pseudo-terminal.  Returns its pid, the
    terminal's master side and the terminal's mode as it was before the
    program could change it (the child waits for the parent to read it)."""
    hold_read, hold_write = os.pipe()
    pid, master = pty.fork()
    if pid == 0:
        os.close(hold_write)
        os.read(hold_read, 1)
        os.execv(program, [program] + args)
    os.close(hold_read)
    mode = termios.tcgetattr(master)
    os.write(hold_write, b"g")
    os.close(hold_write)
    return pid, master, mode


def exit_status(pid):
    _, status = os.waitpid(pid, 0)
    if os.WIFSIGNALED(status):
        return -os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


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
    # anyone are refused.
    for driver in (None, "", "dummy", "offscreen"):
        env = headless_env()
        if driver is not None:
            env["SDL_VIDEODRIVER"] = driver
        result = run(program, [], stdin=b"y", env=env, timeout=20)
        check(result.returncode == 1, f"SDL_VIDEODRIVER={driver!r}: status {result.returncode}")
        check(result.stdout.endswith(b"Could not initialize graphics!\n"),
              f"SDL_VIDEODRIVER={driver!r}: {result.stdout!r}")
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
    recorded = read_lines(record)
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
    check(read_lines(record) == ["0 x", "2:throttle 0x1p+0", "2:aileron -0x1p-1", "3 4",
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


def start_xvfb():
    """Starts Xvfb on a display number it picks itself; returns (process, number).
    -noreset: by default the server resets when its last client leaves, and a
    client connecting during the reset (the program after an xdotool call, or
    the next run) is refused.  -ardelay: a key xdotool taps on a loaded
    machine may stay down longer than the usual half second before it
    repeats; the tests type single presses, so repeats start only after 30 s.
    The server writes the number and its newline in two writes and dies when
    the second finds the pipe closed, so the pipe stays open to the newline."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset", "-ardelay", "30000"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    announced = b""
    deadline = time.monotonic() + 20
    while not announced.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 32) if ready else b""
        if not chunk:
            break
        announced += chunk
    os.close(read_end)
    if not announced.endswith(b"\n"):
        server.kill()
        server.wait()
        raise AssertionError("Xvfb did not start")
    return server, announced.decode().strip()


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, timeout=20)


def window_env(number):
    env = dict(os.environ, DISPLAY=f":{number}")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    return env


def open_window(program, env, args=(), search=("--name", "^wingsim$"), timeout=20):
    """Starts the program in a window, answers the start-up question with 'y'
    and waits for the window (found by xdotool search with `search`); returns
    (process, window id).  The program's standard error goes to a file:
    errors_of(process) reads it."""
    errors = tempfile.TemporaryFile()
    child = subprocess.Popen([program] + list(args), env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=errors)
    child.errors = errors
    child.stdin.write(b"y")
    child.stdin.close()
    deadline = time.monotonic() + timeout
    window = b""
    while not window:
        check(child.poll() is None,
              f"the program ended before its window: status {child.returncode}: {errors_of(child)!r}")
        check(time.monotonic() < deadline, f"no window found by {' '.join(search)}")
        window = xdotool(env, "search", *search).stdout.split(b"\n")[0]
        time.sleep(0.1)
    return child, window


def errors_of(child):
    """What a program started by open_window wrote to its standard error."""
    child.errors.seek(0)
    return child.errors.read()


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
        # Ctrl+C in the terminal while the intro waits: a clean end, status 0.
        child, _ = open_window(program, env)
        child.send_signal(signal.SIGINT)
        check(child.wait(timeout=20) == 0, f"SIGINT on the intro: status {child.returncode}")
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


def main(case_set=CASE_SET):
    """Lists the cases (--list) or runs one; other test files pass theirs."""
    cases = case_set.cases
    if sys.argv[1:] == ["--list"]:
        for name in cases:
            print(name, case_set.kinds[name])
        return 0
    name, program = sys.argv[1], sys.argv[2]
    extra = sys.argv[3:]
    with tempfile.TemporaryDirectory() as tmp:
        try:
            outcome = cases[name](program, tmp, *extra)
        except AssertionError as error:
            print(f"FAILED {name}: {error}")
            return 1
    if outcome == SKIP:
        print(f"SKIPPED {name}")
        return SKIP
    print(f"passed {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
