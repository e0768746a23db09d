#!/usr/bin/python3
"""Flights per second of wingsim-sweep: a table of short flights flown by
1, 2, 4, 8 and nproc local workers and by a loopback Dask cluster with as
many single-threaded worker processes, beside the same flights run one
after another by a shell loop (the program alone, no summary).

    bench/sweep_bench.py PROGRAM [FLIGHTS] [FRAMES] [ROUNDS]

PROGRAM is wingsim87 or wingsim; FLIGHTS (default 2000) of FRAMES (default
300) frames each, flown with examples/first-flight.txt.  Needs Debian's
python3 with python3-distributed for the cluster rows.

Each worker count is measured in ROUNDS (default 3) rounds, each the local
sweep and then the cluster sweep, the order swapped every other round, so
both sides see the same load; a row gives the medians and the load
average over its rounds.  A sweep's whole command is timed, start-up and
end included.  Its fixed part is timed by a sweep of one flight (best of
3, between the rounds): Python's start and, for the cluster, importing
Dask and connecting to the scheduler.  What is left, divided by the
flights, is the time a flight costs on each side; a longer table changes
only how much the fixed part weighs.
"""
import os
import socket
import statistics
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
    return timed_sweep(program, flights, frames, folder, *where)[0]


def timed_sweep(program, flights, frames, folder, *where):
    """The sweep's whole time and the CPU time of its own process (with
    the local workers and their flights when it has them)."""
    out = os.path.join(folder, "sweep.csv")
    start = time.perf_counter()
    process = subprocess.Popen([sys.executable, "-m", "wingsim.sweep", "--program", program, "--frames",
                                str(frames), "--input", SCRIPT, "--repeats", str(flights), "-o", out, *where], env=ENV)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"the sweep {' '.join(where)} ended with status {os.waitstatus_to_exitcode(status)}")
    with open(out) as file:
        rows = file.read().splitlines()[1:]
    failed = [row for row in rows if ",ok,0," not in row]
    if len(rows) != flights or failed:
        raise SystemExit(f"the sweep {' '.join(where)} did not fly every flight: {len(rows)} rows, "
                         f"{len(failed)} failed, the first: {failed[:1]}")
    return seconds, usage.ru_utime + usage.ru_stime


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


class Loads:
    """The one-minute load average, sampled over a row's rounds."""

    def __init__(self):
        self.seen = []

    def sample(self):
        self.seen.append(os.getloadavg()[0])

    def __str__(self):
        return f"load {min(self.seen):.1f}-{max(self.seen):.1f}"


def measure(program, flights, frames, folder, rounds, workers, address):
    """Medians over the rounds: the local and the cluster sweep's whole
    time, the ratio of the two in each round, the cluster sweep's own CPU
    time, and each side's one-flight sweep."""
    local, cluster, ratios, client_cpu = [], [], [], []
    loads = Loads()
    for number in range(rounds):
        loads.sample()
        sides = [("local", "--workers", str(workers)), ("cluster", "--scheduler", address)]
        if address is None:
            sides = sides[:1]
        times = {}
        for side, *where in sides if number % 2 == 0 else sides[::-1]:
            times[side] = timed_sweep(program, flights, frames, folder, *where)
        local.append(times["local"][0])
        if address is not None:
            cluster.append(times["cluster"][0])
            client_cpu.append(times["cluster"][1])
            ratios.append(times["cluster"][0] / times["local"][0])
    loads.sample()
    row = {"local": statistics.median(local), "loads": loads,
           "local_start": start_seconds(program, frames, folder, "--workers", str(workers))}
    if address is not None:
        row.update(cluster=statistics.median(cluster), ratio=statistics.median(ratios),
                   client_cpu=statistics.median(client_cpu),
                   cluster_start=start_seconds(program, frames, folder, "--scheduler", address))
    loads.sample()
    return row


def report(workers, flights, row, one):
    local_flight = (row["local"] - row["local_start"]) / (flights - 1)
    line = (f"{f'{workers} local worker(s)':<19} {flights / row['local']:7.1f} flights/s "
            f"(start-up {row['local_start']:.2f} s, {local_flight * 1000:.2f} ms a flight), "
            f"scaling {one / row['local'] / workers:6.1%} of linear")
    if "cluster" in row:
        cluster_flight = (row["cluster"] - row["cluster_start"]) / (flights - 1)
        line += (f"\n{'':<19} Dask {flights / row['cluster']:7.1f} flights/s (start-up {row['cluster_start']:.2f} s, "
                 f"{cluster_flight * 1000:.2f} ms a flight, client CPU {row['client_cpu']:.2f} s): "
                 f"{row['ratio']:.2f}x the local time, {cluster_flight / local_flight:.2f}x less the start-up")
    print(f"{line}  ({row['loads']})", flush=True)


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 else 2
    program = os.path.abspath(sys.argv[1])
    flights = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    cores = os.cpu_count() or 1
    counts = sorted({n for n in (1, 2, 4, 8, cores) if n <= cores})
    try:
        import distributed  # noqa: F401
        with_dask = True
    except ImportError:
        with_dask = False
        print("(no Dask distributed: the cluster rows are left out)")
    with tempfile.TemporaryDirectory() as folder:
        loads = Loads()
        loads.sample()
        loop = shell_loop_seconds(program, flights, frames, folder)
        loads.sample()
        print(f"{flights} flights of {frames} frames, {os.path.basename(program)}, {cores} cores, "
              f"{rounds} round(s) a row")
        print(f"{'shell loop':<19} {flights / loop:7.1f} flights/s  ({loads})")
        one = None
        for workers in counts:
            cluster = Cluster(workers, folder) if with_dask else None
            try:
                row = measure(program, flights, frames, folder, rounds, workers, cluster and cluster.address)
            finally:
                if cluster:
                    cluster.stop()
            one = one or row["local"]
            report(workers, flights, row, one)
            if workers == 1:
                overhead = (row["local"] - loop) / flights
                reading = summary_seconds(program, frames, folder)
                print(f"{'sweep overhead':<19} {overhead * 1000:7.2f} ms a flight (1 worker beside the shell loop), "
                      f"of which the trace's reading and summary {reading * 1000:.2f} ms, the rest "
                      f"{(overhead - reading) * 1000:.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
