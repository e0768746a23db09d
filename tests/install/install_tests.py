#!/usr/bin/env python3
"""Installs the build as a user would and checks the installed programs.

Usage: install_tests.py CASE BUILD_DIR CMAKE CPACK VERSION
Exit status 0 when the case passes, 77 when a tool it needs is missing here.
"""
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from program_runner import start_xvfb  # noqa: E402

SKIP = 77
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CASES = {}
GAMES = ("wingsim", "wingsim87")
KIND = {"wingsim": "software floating point", "wingsim87": "hardware floating point"}
ICON_SIZES = (32, 64, 128, 256)


def case(function):
    CASES[function.__name__] = function
    return function


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(args, stdin=b"", env=None, cwd=None, timeout=120):
    return subprocess.run(args, input=stdin, capture_output=True, env=env, cwd=cwd,
                          timeout=timeout)


def headless_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    return env


def install(setup, tmp):
    """Installs into a prefix with a space in it, as a home folder may have."""
    prefix = os.path.join(tmp, "my prefix")
    result = run([setup["cmake"], "--install", setup["build"], "--prefix", prefix])
    check(result.returncode == 0, f"cmake --install: {result.stderr.decode()}")
    return prefix


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    check(header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    return struct.unpack(">II", header[16:24])


def flight_trace(program, args, cwd, stdin=b""):
    """Flies the first-flight example headless (the installed one for an
    installed program, else the source tree's); returns its trace."""
    examples = os.path.join(os.path.dirname(os.path.dirname(program)), "share", "wingsim", "examples")
    if not os.path.isdir(examples):
        examples = os.path.join(SOURCE, "examples")
    trace = os.path.join(cwd, "trace.jsonl")
    result = run([program, "--headless", "--input", os.path.join(examples, "first-flight.txt"),
                  "--trace", trace] + args, stdin=stdin, env=headless_env(), cwd=cwd)
    check(result.returncode == 0, f"{program} {args}: status {result.returncode}: {result.stderr!r}")
    with open(trace, "rb") as f:
        return f.read(), result


def check_example_autopilot(program, circuit, airplane, tmp):
    """The example autopilot flies a circuit to its end (quit) with any
    python3: Debian's own and a virtual environment's, both isolated (-I: no
    PYTHONPATH, no script folder on the path), so the example must find the
    module by itself."""
    venv = os.path.join(tmp, "venv")
    if not os.path.exists(venv):
        result = run(["/usr/bin/python3", "-m", "venv", "--without-pip", venv])
        check(result.returncode == 0, f"python3 -m venv: {result.stderr!r}")
    for python in ("/usr/bin/python3", os.path.join(venv, "bin", "python3")):
        trace = os.path.join(tmp, "circuit.jsonl")
        result = run([program, "--headless", "--autopilot", shlex.join(["exec", python, "-I", circuit]),
                      "--trace", trace, airplane], env=headless_env(), cwd=tmp)
        check(result.returncode == 0 and result.stderr == b"",
              f"the example autopilot with {python}: status {result.returncode} {result.stderr!r}")
        with open(trace, "rb") as f:
            check(b'"bQuit":1' in f.read().splitlines()[-1], f"{python}: the circuit did not end in quit")


@case
def installed_programs_run_from_their_prefix(setup, tmp):
    prefix = install(setup, tmp)
    share = os.path.join(prefix, "share")
    for path in ["bin/wingsim", "bin/wingsim87", "bin/wingsim-fpcalc", "bin/wingsim-plot", "bin/wingsim-sweep",
                 "share/man/man6/wingsim.6", "share/man/man6/wingsim87.6",
                 "share/man/man1/wingsim-fpcalc.1", "share/man/man1/wingsim-plot.1",
                 "share/man/man1/wingsim-sweep.1",
                 "share/applications/wingsim.desktop", "share/wingsim/default.air",
                 "share/wingsim/lessons/1.lesson", "lib/wingsim/wingsim-sdl2.so",
                 "lib/wingsim/wingsim87-sdl2.so",
                 "share/wingsim/examples/glider.air", "share/doc/wingsim/README.md",
                 "share/doc/wingsim/LICENSE"]:
        check(os.path.exists(os.path.join(prefix, path)), f"{path} is not installed")
    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", "wingsim.png")
        check(png_size(icon) == (size, size), f"the {size} pixel icon is {png_size(icon)}")
    # Run from elsewhere, so nothing can come from the source or build tree.
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    for game in GAMES:
        program = os.path.join(prefix, "bin", game)
        result = run([program, "--version"], cwd=elsewhere)
        expected = f"{game} {setup['version']} ({KIND[game]})\n".encode()
        check(result.returncode == 0 and result.stdout == expected, f"--version: {result.stdout!r}")
        # The window and device module is found beside the program.
        listed = run([program, "--list-controllers"], cwd=elsewhere, env=headless_env())
        check(listed.returncode == 0, f"--list-controllers: {listed!r}")
        # The lessons are the installed ones, found beside the program.
        listed = run([program, "--lessons"], cwd=elsewhere)
        check(listed.returncode == 0 and listed.stdout.startswith(b"1  "), f"--lessons: {listed!r}")
    # The installed default airplane is the built-in one, bit for bit: its
    # flight equals the one flown after answering the start-up question.
    default_air = os.path.join(share, "wingsim", "default.air")
    for game in GAMES:
        program = os.path.join(prefix, "bin", game)
        from_file, _ = flight_trace(program, [default_air], elsewhere)
        built_in, _ = flight_trace(program, [], elsewhere, stdin=b"y")
        check(from_file == built_in, f"{game}: default.air flies unlike the built-in airplane")
    # The example autopilot flies with the installed Python module.
    circuit = os.path.join(share, "wingsim", "examples", "autopilot", "circuit.py")
    check_example_autopilot(os.path.join(prefix, "bin", "wingsim87"), circuit, default_air, tmp)
    result = run([os.path.join(prefix, "bin", "wingsim-fpcalc")], stdin=b"f64_from_decimal 0.1\n",
                 cwd=elsewhere)
    check(result.stdout == b"3fb999999999999a\n", f"wingsim-fpcalc: {result.stdout!r}")
    result = run([os.path.join(prefix, "bin", "wingsim-plot"), "--json",
                  os.path.join(elsewhere, "trace.jsonl")], cwd=elsewhere)
    check(result.returncode == 0 and b'"crashes": 1' in result.stdout,
          f"wingsim-plot: {result.stdout!r} {result.stderr!r}")
    # The sweep launcher flies with the installed module and programs.
    first_flight = os.path.join(share, "wingsim", "examples", "first-flight.txt")
    result = run([os.path.join(prefix, "bin", "wingsim-sweep"), "--program", os.path.join(prefix, "bin", "wingsim87"),
                  "--workers", "2", "--input", first_flight, "-o", "sweep.csv", default_air], cwd=elsewhere)
    with open(os.path.join(elsewhere, "sweep.csv")) as f:
        rows = f.read().splitlines()
    check(result.returncode == 0 and len(rows) == 2 and ",ok,0," in rows[1],
          f"wingsim-sweep: {rows!r} {result.stderr!r}")


@case
def python_module_installs_with_pip(setup, tmp):
    """pip installs the module offline into a virtual environment (Debian's
    setuptools and wheel through --system-site-packages), with its
    wingsim-plot command; built from a copy, so the source tree stays clean."""
    python = "/usr/bin/python3"
    if run([python, "-c", "import venv, setuptools, wheel"]).returncode != 0:
        return SKIP
    source = os.path.join(tmp, "python")
    shutil.copytree(os.path.join(SOURCE, "python"), source,
                    ignore=shutil.ignore_patterns("__pycache__", "build", "*.egg-info"))
    venv = os.path.join(tmp, "venv")
    check(run([python, "-m", "venv", "--system-site-packages", venv]).returncode == 0, "venv")
    result = run([os.path.join(venv, "bin", "pip"), "install", "--no-index", "--no-build-isolation",
                  source], timeout=300)
    check(result.returncode == 0, f"pip install: {result.stdout.decode()} {result.stderr.decode()}")
    shutil.rmtree(source)
    trace, _ = flight_trace(os.path.join(setup["build"], "src", "wingsim87"),
                            [os.path.join(SOURCE, "data", "default.air")], tmp)
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    with open(os.path.join(elsewhere, "trace.jsonl"), "wb") as f:
        f.write(trace)
    result = run([os.path.join(venv, "bin", "wingsim-plot"), "--json", "trace.jsonl"], cwd=elsewhere)
    check(result.returncode == 0 and b'"crashes": 1' in result.stdout,
          f"wingsim-plot: {result.stdout!r} {result.stderr!r}")
    result = run([os.path.join(venv, "bin", "wingsim-sweep"), "--help"], cwd=elsewhere)
    check(result.returncode == 0 and result.stdout.startswith(b"usage: wingsim-sweep"),
          f"wingsim-sweep: {result.stdout!r} {result.stderr!r}")
    probe = ("import os, importlib.metadata, wingsim, wingsim.trace, wingsim.plot.summary;"
             "print(os.path.isfile(os.path.join(os.path.dirname(wingsim.__file__), 'py.typed')),"
             " importlib.metadata.version('wingsim'))")
    result = run([os.path.join(venv, "bin", "python"), "-I", "-c", probe], cwd=elsewhere)
    check(result.stdout == f"True {setup['version']}\n".encode(),
          f"the installed module (py.typed, the project's version): {result.stdout!r} {result.stderr!r}")


def help_options(program):
    text = run([program, "--help"]).stdout.decode()
    return sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text)))


@case
def manual_pages_render_and_name_every_option(setup, tmp):
    if shutil.which("man") is None:
        return SKIP
    prefix = install(setup, tmp)
    man = os.path.join(prefix, "share", "man")
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    pages = {}
    for page in ["man6/wingsim.6", "man6/wingsim87.6", "man1/wingsim-fpcalc.1", "man1/wingsim-plot.1",
                 "man1/wingsim-sweep.1"]:
        result = run(["man", "--warnings", "-l", os.path.join(man, page)], env=env)
        check(result.returncode == 0, f"{page}: status {result.returncode}")
        check(result.stderr == b"", f"{page}: {result.stderr.decode()}")
        # Rendered text joins a word broken at a line end with a hyphen.
        pages[page] = result.stdout.decode().replace("\u2010", "-")
    check(pages["man6/wingsim87.6"] == pages["man6/wingsim.6"], "wingsim87.6 is not wingsim.6")
    for option in help_options(os.path.join(prefix, "bin", "wingsim")):
        check(re.search(rf"(?<![\w-]){option}(?![\w-])", pages["man6/wingsim.6"]),
              f"the manual page does not describe {option}")
    for option in help_options(os.path.join(prefix, "bin", "wingsim-sweep")):
        check(re.search(rf"(?<![\w-]){option}(?![\w-])", pages["man1/wingsim-sweep.1"]),
              f"wingsim-sweep.1 does not describe {option}")
    for section in ["SYNOPSIS", "OPTIONS", "KEYS", "AIRPLANE FILE", "INPUT SCRIPTS AND RECORDINGS",
                    "TRACES", "CONTROLLERS AND MAPPING FILES", "EXIT STATUS", "FILES", "EXAMPLES"]:
        check(f"\n{section}\n" in pages["man6/wingsim.6"], f"wingsim.6 has no {section} section")


def menu_entry_command(prefix):
    """The menu entry's command line, split as the entry format says."""
    with open(os.path.join(prefix, "share", "applications", "wingsim.desktop")) as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    check(entry.get("Terminal") == "false", "the menu entry asks for a terminal")
    check(entry.get("Categories") == "Game;Simulation;", f"categories {entry.get('Categories')}")
    # Field codes aside (it has none), the quoting rules are the shell's
    # double quotes, after the format's own \\ escape.
    return shlex.split(entry["Exec"].replace("\\\\", "\\"))


@case
def menu_entry_is_valid_and_flies_without_standard_input(setup, tmp):
    if shutil.which("desktop-file-validate") is None:
        return SKIP
    prefix = install(setup, tmp)
    entry = os.path.join(prefix, "share", "applications", "wingsim.desktop")
    result = run(["desktop-file-validate", entry])
    check(result.returncode == 0 and result.stdout == b"", f"desktop-file-validate: {result.stdout!r}")
    command = menu_entry_command(prefix)
    check(command == [os.path.join(prefix, "bin", "wingsim"),
                      os.path.join(prefix, "share", "wingsim", "default.air")], f"Exec is {command}")
    # In a window (Xvfb), keys from a script; standard input is an empty pipe,
    # so a start-up question would read its end and end the run with status 1.
    script = os.path.join(tmp, "keys.txt")
    with open(script, "w") as f:
        f.write("0 x\n1 s\n30 q\n")
    xvfb = start_xvfb() if shutil.which("Xvfb") else None
    env = headless_env()
    if xvfb is not None:
        env["DISPLAY"] = f":{xvfb[1]}"
    else:
        command.append("--headless")
    try:
        child = subprocess.Popen(command + ["--input", script, "--fps", "0"], env=env, cwd=tmp,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = child.communicate(timeout=60)
        check(child.returncode == 0, f"status {child.returncode}: {err!r}")
        check(b"default airplane" not in out + err, f"it asked: {out!r}")
    finally:
        if xvfb is not None:
            xvfb[0].terminate()
            xvfb[0].wait(timeout=10)


@case
def package_builds_and_passes_lintian(setup, tmp):
    if any(shutil.which(tool) is None for tool in ("dpkg-deb", "dpkg-shlibdeps", "lintian")):
        return SKIP
    result = run([setup["cpack"], "--config", os.path.join(setup["build"], "CPackConfig.cmake"),
                  "-B", tmp], timeout=300)
    check(result.returncode == 0, f"cpack: {result.stdout.decode()} {result.stderr.decode()}")
    deb = os.path.join(tmp, f"wingsim_{setup['version']}_amd64.deb")
    check(os.path.exists(deb), f"no {deb}")
    info = run(["dpkg-deb", "--info", deb]).stdout.decode()
    depends = re.search(r"^ Depends: (.*)$", info, re.M)
    check(depends and "libsdl2" in depends[1] and "libdeflate0" in depends[1] and "libc6" in depends[1],
          f"dependencies: {depends[1] if depends else info}")
    files = run(["dpkg-deb", "--contents", deb]).stdout.decode()
    for path in ["./usr/games/wingsim", "./usr/games/wingsim87", "./usr/bin/wingsim-fpcalc",
                 "./usr/lib/games/wingsim/wingsim-sdl2.so",
                 "./usr/lib/games/wingsim/wingsim87-sdl2.so",
                 "./usr/share/man/man6/wingsim.6.gz", "./usr/share/man/man6/wingsim87.6.gz",
                 "./usr/share/applications/wingsim.desktop", "./usr/share/doc/wingsim/copyright",
                 "./usr/share/icons/hicolor/256x256/apps/wingsim.png"]:
        check(f" {path}" in files, f"the package has no {path}")
    lintian = run(["lintian", "--no-tag-display-limit", deb], timeout=300)
    report = lintian.stdout.decode()
    print(report, end="")
    errors = [line for line in report.splitlines() if line.startswith("E:")]
    check(lintian.returncode == 0 and not errors, f"lintian: {errors or lintian.stderr.decode()}")
    # The unpacked programs run (the menu entry names /usr, so only there).
    root = os.path.join(tmp, "root")
    check(run(["dpkg-deb", "--extract", deb, root]).returncode == 0, "dpkg-deb --extract")
    with open(os.path.join(root, "usr", "share", "doc", "wingsim", "copyright")) as f:
        check("\nLicense: Expat\n" in f.read(), "the copyright file names no licence")
    for game in GAMES:
        result = run([os.path.join(root, "usr", "games", game), "--version"])
        check(KIND[game].encode() in result.stdout, f"unpacked {game}: {result.stdout!r}")
        result = run([os.path.join(root, "usr", "games", game), "--list-controllers"], env=headless_env())
        check(result.returncode == 0, f"unpacked {game} --list-controllers: {result!r}")
    share = os.path.join(root, "usr", "share", "wingsim")
    check_example_autopilot(os.path.join(root, "usr", "games", "wingsim87"),
                            os.path.join(share, "examples", "autopilot", "circuit.py"),
                            os.path.join(share, "default.air"), tmp)


# Runs in a mount namespace of its own (unshare --mount): the whole system
# seen through an overlay whose changes go to a tmpfs, so the package is
# installed and removed for real while the machine itself is untouched.
# Status 77 when the overlay cannot be made here.
SANDBOX = r"""
set -u
scratch=$1 deb=$2
mount -t tmpfs tmpfs "$scratch" && mkdir "$scratch/upper" "$scratch/work" "$scratch/root" &&
  mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root" &&
  mount --rbind /dev "$scratch/root/dev" && mount -t proc proc "$scratch/root/proc" || exit 77
cp "$deb" "$scratch/root/wingsim-under-test.deb"
exec chroot "$scratch/root" sh -c '
  dpkg -s wingsim >/dev/null 2>&1 && exit 77   # installed on this machine: nothing to compare with
  dpkg -i /wingsim-under-test.deb >/dev/null || exit 1
  [ -d /usr/lib/python3/dist-packages/wingsim/__pycache__ ] || { echo "no byte code after install"; exit 1; }
  # More byte code, as any python3 run by root makes it, also through the
  # module folder the launcher and the example use.
  /usr/bin/python3 -O -c "import wingsim.plot.cli" && /usr/bin/wingsim-plot --help >/dev/null || exit 1
  dpkg -r wingsim >/dev/null || exit 1
  left=$(find /usr/lib/python3/dist-packages/wingsim /usr/share/wingsim 2>/dev/null)
  [ -z "$left" ] || { echo "left after removal: $left"; exit 1; }
  /usr/bin/python3 -c "import wingsim" 2>/dev/null && { echo "import wingsim works after removal"; exit 1; }
  exit 0'
"""


@case
def package_installs_and_removes_without_leaving_byte_code(setup, tmp):
    if os.geteuid() != 0 or any(shutil.which(t) is None for t in ("unshare", "dpkg-deb", "dpkg-shlibdeps")):
        return SKIP
    result = run([setup["cpack"], "--config", os.path.join(setup["build"], "CPackConfig.cmake"),
                  "-B", tmp], timeout=300)
    check(result.returncode == 0, f"cpack: {result.stdout.decode()} {result.stderr.decode()}")
    deb = os.path.join(tmp, f"wingsim_{setup['version']}_amd64.deb")
    scratch = os.path.join(tmp, "sandbox")
    os.mkdir(scratch)
    result = run(["unshare", "--mount", "--fork", "sh", "-c", SANDBOX, "sandbox", scratch, deb], timeout=300)
    if result.returncode == SKIP:
        return SKIP
    check(result.returncode == 0, f"status {result.returncode}: {result.stdout.decode()} {result.stderr.decode()}")


def main():
    name, build, cmake, cpack, version = sys.argv[1:6]
    setup = {"build": build, "cmake": cmake, "cpack": cpack, "version": version}
    with tempfile.TemporaryDirectory() as tmp:
        try:
            outcome = CASES[name](setup, tmp)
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
