"""Runs the built programs as a user would: the test files' shared runner.

A test file makes its own CaseSet, registers its cases with the set's
decorators and ends with sys.exit(main(CASE_SET)); ctest lists the cases
(FILE --list) and runs each as FILE CASE PROGRAM [OTHER_PROGRAM], exit
status 0 when the case passes, 77 when it cannot run here (no Xvfb).
The helpers start programs on pipes, on a pseudo-terminal and in a window.
"""
import os
import pty
import select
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


def recorded_lines(path):
    """A recording's lines after its header (the comments naming the
    program and the airplane)."""
    lines = read_lines(path)
    check(len(lines) >= 2 and lines[0].startswith("# recorded by ") and
          lines[1].startswith("# airplane thrust "), f"no header in {lines[:2]}")
    return lines[2:]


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


def start_xvfb(screen="1024x768x24"):
    """Starts Xvfb on a display number it picks itself, with one screen of
    the given size and depth; returns (process, number).
    -noreset: by default the server resets when its last client leaves, and a
    client connecting during the reset (the program after an xdotool call, or
    the next run) is refused.  -ardelay: a key xdotool taps on a loaded
    machine may stay down longer than the usual half second before it
    repeats; the tests type single presses, so repeats start only after 30 s.
    The server writes the number and its newline in two writes and dies when
    the second finds the pipe closed, so the pipe stays open to the newline."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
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


def main(case_set):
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
