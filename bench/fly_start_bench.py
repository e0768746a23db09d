#!/usr/bin/env python3
"""Seconds from `./dev.sh fly` to its window, on a built tree, under a
private Xvfb: the median of some runs of each dev.sh given, taken in turn
(so the machine's load falls on all of them alike).

    bench/fly_start_bench.py RUNS DEV_SH [DEV_SH...]

Each DEV_SH is a dev.sh at the root of a built tree (a copy of an older
one placed there compares the two).  The window is quit with x then q.
"""
import os
import select
import statistics
import subprocess
import sys
import time


def start_xvfb() -> tuple[subprocess.Popen, str]:
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    announced = b""
    while not announced.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 20)
        chunk = os.read(read_end, 32) if ready else b""
        if not chunk:
            server.kill()
            server.wait()
            raise SystemExit("Xvfb did not start")
        announced += chunk
    os.close(read_end)
    return server, ":" + announced.decode().strip()


def window_of(env: dict[str, str]) -> str:
    found = subprocess.run(["xdotool", "search", "--name", "^wingsim$"], env=env,
                           capture_output=True, text=True)
    return found.stdout.split("\n")[0]


def seconds_to_window(dev_sh: str, env: dict[str, str]) -> float:
    start = time.monotonic()
    # An older dev.sh asks whether to fly the built-in airplane: "y".
    fly = subprocess.Popen(["bash", dev_sh, "fly"], env=env, stdin=subprocess.PIPE,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    fly.stdin.write(b"y")
    fly.stdin.close()
    try:
        while not (window := window_of(env)):
            if fly.poll() is not None:
                raise SystemExit(f"{dev_sh} fly ended with status {fly.returncode} before a window")
            time.sleep(0.01)
        seconds = time.monotonic() - start
        for key in ("x", "q"):
            subprocess.run(["xdotool", "key", "--window", window, key], env=env, check=False)
            time.sleep(0.2)
        fly.wait(timeout=20)
        return seconds
    finally:
        if fly.poll() is None:
            fly.kill()
            fly.wait()


def main() -> int:
    runs, dev_shs = int(sys.argv[1]), sys.argv[2:]
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        times: dict[str, list[float]] = {dev_sh: [] for dev_sh in dev_shs}
        for _ in range(runs):
            for dev_sh in dev_shs:
                times[dev_sh].append(seconds_to_window(dev_sh, env))
        for dev_sh in dev_shs:
            print(f"{statistics.median(times[dev_sh]):6.2f} s  {dev_sh}")
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
