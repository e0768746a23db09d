#!/usr/bin/python3
"""Flights per second of wingsim-sweep: a table of short flights flown by
1, 2, 4, 8 and nproc local workers and by a loopback Dask cluster with as
many single-threaded worker processes, beside the same flights run one
after another by a shell loop (the program alone, no summary).  A sweep's
start-up (Python's, and for the cluster the client's connection) is timed
by a sweep of one flight, and the cluster's ratio given with it and less it.

    bench/sweep_bench.py PROGRAM [FLIGHTS] [FRAMES]

PROGRAM is wingsim87 or wingsim; FLIGHTS (default 2000) of FRAMES (default
300) frames each, flown with examples/first-flight.txt.  Needs Debian's
python3 with python3-distributed for the cluster rows.
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PYTHON_DIR = os.path.join(ROOT, "python")
SCRIPT = os.path.join(ROOT, "examples", "first-flight.txt")
ENV = dict(os.environ, PYTHONPATH=PYTHON_DIR)


def shell_loop_seconds(program, flights, frames, folder):
    loop = (f'for i in $(seq {flights}); do echo y | "$0" --headless --frames {frames} --input "$1" '
            f'--trace "$2/loop.jsonl" >/dev/null || exit 1; done')
    start = time.perf_counter()
    subprocess.run(["sh", "-c", loop, program, SCRIPT, folder], check=True)
    return time.perf_counter() - start


def summary_seconds(program, frames, folder, runs=50):
    """The time the trace reader and summary take on one flight's trace as
    the sweep reads it (part of every flight's work in the sweep, not in
    the loop)."""
    sys.path.insert(0, PYTHON_DIR)
    from wingsim.plot import summary
    from wingsim.trace import read_track

    trace = os.path.join(folder, "one.jsonl")
    subprocess.run([program, "--headless", "--frames", str(frames), "--input", SCRIPT, "--trace", trace],
                   input=b"y\n", capture_output=True, check=True)
    start = time.perf_counter()
    for _ in range(runs):
        summary.summarise(read_track(trace), 30)
    return (time.perf_counter() - start) / runs


def start_seconds(program, frames, folder, *where):
    """A sweep of one flight: mostly its start-up and its end."""
    return min(sweep_seconds(program, 1, frames, folder, *where) for _ in range(3))


def sweep_seconds(program, flights, frames, folder, *where):
    out = os.path.join(folder, "sweep.csv")
    start = time.perf_counter()
    subprocess.run([sys.executable, "-m", "wingsim.sweep", "--program", program, "--frames", str(frames),
                    "--input", SCRIPT, "--repeats", str(flights), "-o", out, *where], check=True, env=ENV)
    seconds = time.perf_counter() - start
    with open(out) as file:
        rows = file.read().splitlines()[1:]
    failed = [row for row in rows if ",ok,0," not in row]
    if len(rows) != flights or failed:
        raise SystemExit(f"the sweep {' '.join(where)} did not fly every flight: {len(rows)} rows, "
                         f"{len(failed)} failed, the first: {failed[:1]}")
    return seconds


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Cluster:
    """A loopback scheduler and one `dask worker` with workers processes."""

    def __init__(self, workers, folder):
        port = free_port()
        self.address = f"tcp://127.0.0.1:{port}"
        self.logs = open(os.path.join(folder, f"dask-{workers}.log"), "w")
        quiet = {"stdout": self.logs, "stderr": subprocess.STDOUT, "env": ENV, "cwd": folder}
        self.processes = [subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_scheduler", "--host",
                                            "127.0.0.1", "--port", str(port), "--no-dashboard", "--no-show"], **quiet)]
        self.processes.append(subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_worker", self.address, "--nworkers", str(workers),
             "--nthreads", "1", "--host", "127.0.0.1", "--no-dashboard", "--local-directory", folder], **quiet))
        from distributed import Client
        try:
            with Client(self.address, timeout="30s") as client:
                client.wait_for_workers(workers, timeout=120)
        except BaseException:
            self.stop()  # a cluster that did not come up is not left running
            raise

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.logs.close()


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 else 2
    program = os.path.abspath(sys.argv[1])
    flights = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    cores = os.cpu_count() or 1
    counts = sorted({n for n in (1, 2, 4, 8, cores) if n <= cores})
    try:
        import distributed  # noqa: F401
        with_dask = True
    except ImportError:
        with_dask = False
        print("(no Dask distributed: the cluster rows are left out)")
    with tempfile.TemporaryDirectory() as folder:
        loop = shell_loop_seconds(program, flights, frames, folder)
        print(f"{flights} flights of {frames} frames, {os.path.basename(program)}, {cores} cores")
        print(f"{'shell loop':<22} {flights / loop:8.1f} flights/s")
        one = None
        for workers in counts:
            local = sweep_seconds(program, flights, frames, folder, "--workers", str(workers))
            local_start = start_seconds(program, frames, folder, "--workers", str(workers))
            one = one or local
            line = (f"{f'{workers} local worker(s)':<22} {flights / local:8.1f} flights/s  "
                    f"scaling {one / local / workers:6.1%} of linear")
            if with_dask:
                cluster = Cluster(workers, folder)
                try:
                    dask = sweep_seconds(program, flights, frames, folder, "--scheduler", cluster.address)
                    dask_start = start_seconds(program, frames, folder, "--scheduler", cluster.address)
                finally:
                    cluster.stop()
                line += (f"   Dask {flights / dask:8.1f} flights/s ({dask / local:.2f}x the local time, "
                         f"{(dask - dask_start) / (local - local_start):.2f}x less the start-up: "
                         f"{dask_start:.2f} s against {local_start:.2f} s)")
            print(line, flush=True)
            if workers == 1:
                overhead = (local - loop) / flights
                reading = summary_seconds(program, frames, folder)
                print(f"{'sweep overhead':<22} {overhead * 1000:8.2f} ms a flight (1 worker beside the shell loop), "
                      f"of which the trace's reading and summary {reading * 1000:.2f} ms, the rest "
                      f"{(overhead - reading) * 1000:.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
