"""Tests of wingsim-sweep, run as a user runs it (python3 -m wingsim.sweep)
with the built programs:

    sweep_test.py WINGSIM87 WINGSIM [TEST...]

The cluster tests start a Dask scheduler and two workers on loopback ports
and stop them at their end; they are skipped only when Dask distributed
cannot be imported.
"""
import csv
import io
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PYTHON_DIR = os.path.abspath(os.path.join(ROOT, "python"))
CIRCUIT = os.path.abspath(os.path.join(ROOT, "examples", "autopilot", "circuit.py"))
sys.path.insert(0, PYTHON_DIR)

from wingsim.plot import summary  # noqa: E402
from wingsim.trace import read_trace  # noqa: E402

WINGSIM87 = WINGSIM = ""
FRAMES = 240
# Full throttle, then the stick back once fast enough: a take-off whose
# figures change with the airplane's values.
CLIMBER = ("read hello; echo 'throttle 1'; while read frame; do "
           "case $frame in *'\"frame\":6'?,*) echo 'elevator -0.3';; *) echo;; esac; done")
# An autopilot that kills the process that started its program: the sweep's worker.
WORKER_KILLER = "kill -9 $(ps -o ppid= -p $PPID); read hello"
LOST = "its worker was lost again and again while flying it"
SMALL_TABLE = '{"thrust": [0.004, 0.005, 0.007]}\n{"drag": [0.01, 0.02]}\n'


def sweep(*args, check=True, more_env=None, **how):
    env = dict(os.environ, PYTHONPATH=PYTHON_DIR, **(more_env or {}))
    result = subprocess.run([sys.executable, "-m", "wingsim.sweep", *args], capture_output=True, text=True,
                            env=env, timeout=120, **how)
    if check and result.returncode != 0:
        raise AssertionError(f"sweep failed ({result.returncode}): {result.stderr}")
    return result


def read_csv(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


class Folder(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def path(self, name, text=None):
        path = os.path.join(self.folder, name)
        if text is not None:
            with open(path, "w") as file:
                file.write(text)
        return path

    def small_sweep(self, out, *where, program=None):
        """3 thrusts x 2 drags x 2 autopilots."""
        table = self.path("small.jsonl", SMALL_TABLE)
        sweep("--program", program or WINGSIM87, "--frames", str(FRAMES), "--table", table,
              "--autopilot", f"python3 {CIRCUIT}", "--autopilot", CLIMBER, "-o", self.path(out), *where)
        with open(self.path(out), "rb") as file:
            return file.read()


SLOW_CIRCUIT = f"python3 -c 'import time,sys; time.sleep(0.8); exec(open(sys.argv[1]).read())' {CIRCUIT}"


def children(pid):
    """The child processes of pid, whichever of its threads started them."""
    found = []
    for thread in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{thread}/children") as file:
            found += [int(child) for child in file.read().split()]
    return found


def kill_worker_mid_flight(sweep_process, worker_pids):
    """Kills (SIGKILL) a worker process once it runs a flight; worker_pids
    gives the sweep's workers."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for worker in worker_pids(sweep_process):
            try:
                flying = children(worker)
            except OSError:
                continue
            if flying:
                time.sleep(0.3)  # into the flight
                os.kill(worker, signal.SIGKILL)
                return
        time.sleep(0.05)
    raise AssertionError("no worker started a flight")


def sweep_with_a_worker_killed(args, out, worker_pids):
    """Runs the sweep while a worker is killed mid-flight; its exit status
    and standard error."""
    env = dict(os.environ, PYTHONPATH=PYTHON_DIR)
    running = subprocess.Popen([sys.executable, "-m", "wingsim.sweep", *args, "-o", out], env=env,
                               stderr=subprocess.PIPE, text=True)
    try:
        kill_worker_mid_flight(running, worker_pids)
        _, errors = running.communicate(timeout=120)
    finally:
        if running.poll() is None:
            running.kill()
            running.wait()
        running.stderr.close()
    return running.returncode, errors


def flights_of(*args):
    """The table's flights as the sweep's command line makes them."""
    from wingsim.sweep import cli, table
    arguments = cli.parse_arguments([*args, "-o", "unused.csv"])
    return table.flights(cli.build_axes(arguments), arguments.program, arguments.fps, arguments.timeout, False)


def tasks_of_one_and_of_several(test, run):
    """run(flights, total, on_row) gives the same rows with the table's
    total (a task a flight) as with a large one (one task of all three
    flights), the middle one of which kills its worker every time."""
    args = ["--program", WINGSIM87, "--frames", "30", "--autopilot", CLIMBER, "--autopilot", WORKER_KILLER,
            "--autopilot", CLIMBER]
    tables = []
    for total in (3, 1000):
        rows = []
        run(flights_of(*args), total, rows.append)
        tables.append(sorted(rows, key=lambda row: row["flight"]))
    test.assertEqual([row["status"] for row in tables[1]], ["ok", "lost", "ok"])
    test.assertEqual(tables[1], tables[0])


def fly_alone(program, folder, row):
    """The row's flight run by hand, and its trace summarised."""
    airplane = os.path.join(folder, "alone.air")
    with open(airplane, "w") as file:
        for name in ("thrust", "drag", "lift", "gravity", "aileron", "elevator", "zoom"):
            file.write(row[name] + "\n")
    trace = os.path.join(folder, "alone.jsonl")
    subprocess.run([program, "--headless", "--frames", str(FRAMES), "--autopilot", row["autopilot"], "--trace",
                    trace, airplane], capture_output=True, check=True, timeout=60)
    return summary.as_json(summary.summarise(read_trace(trace), 30))


FIGURES = ("frames", "takeoffs", "landings", "crashes", "max_height", "max_distance", "top_speed")


class SameAnswers(Folder):
    def test_one_and_four_workers_and_both_programs_give_the_same_table(self):
        one = self.small_sweep("one.csv", "--workers", "1")
        four = self.small_sweep("four.csv", "--workers", "4")
        self.assertEqual(one, four)
        soft = self.small_sweep("soft.csv", "--workers", "4", program=WINGSIM)
        self.assertEqual(one.replace(b",wingsim87,", b",wingsim,"), soft)
        rows = read_csv(self.path("one.csv"))
        self.assertEqual(len(rows), 12)
        self.assertEqual([(r["thrust"], r["drag"]) for r in rows[:4]],
                         [("0.004", "0.01"), ("0.004", "0.01"), ("0.004", "0.02"), ("0.004", "0.02")])
        self.assertEqual({r["status"] for r in rows}, {"ok"})
        self.assertGreater(len({r["max_height"] for r in rows}), 6, "the values must change the flights")
        for row in rows:
            alone = fly_alone(WINGSIM87, self.folder, row)
            self.assertEqual([row[name] for name in FIGURES], [repr(alone[name]) for name in FIGURES], row)

    def test_json_lines_hold_the_same_rows_and_kept_traces_are_the_flights(self):
        self.small_sweep("table.csv", "--workers", "3")
        traces = self.path("traces")
        self.small_sweep("table.jsonl", "--workers", "3", "--keep-traces", traces)
        with open(self.path("table.jsonl")) as file:
            rows = [json.loads(line) for line in file]
        for from_csv, from_json in zip(read_csv(self.path("table.csv")), rows):
            trace = from_json.pop("trace")
            self.assertEqual(from_csv, {k: "" if v is None else repr(v) if isinstance(v, float) else str(v)
                                        for k, v in from_json.items()})
            figures = summary.summarise(read_trace(trace), 30)
            self.assertEqual(figures["landings"], from_json["landings"])
            self.assertEqual(figures["max_height"], from_json["max_height"])


    def test_an_airplane_made_of_the_built_in_values_flies_as_the_built_in_airplane(self):
        table = self.path("same.jsonl", '{"thrust": 0.005}\n')
        script = os.path.join(ROOT, "examples", "first-flight.txt")
        for name, more in (("made.csv", ["--table", table]), ("built-in.csv", [])):
            sweep("--program", WINGSIM87, "--input", script, "-o", self.path(name), *more)
        made, built_in = read_csv(self.path("made.csv")), read_csv(self.path("built-in.csv"))
        self.assertEqual([row["status"] for row in made + built_in], ["ok", "ok"])
        self.assertEqual([made[0][name] for name in FIGURES], [built_in[0][name] for name in FIGURES])


class Failures(Folder):
    def test_failed_flights_are_rows_and_the_sweep_completes(self):
        good = os.path.join(ROOT, "examples", "glider.air")
        too_large = self.path("large.air", "1e999\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n")
        out = self.path("failures.csv")
        result = sweep("--program", WINGSIM87, "--frames", "60", "--workers", "2", "--autopilot", CLIMBER,
                       "--autopilot", "read hello; exit 3", good, self.path("missing.air"), too_large, "-o", out)
        self.assertEqual(result.stderr, "")
        rows = [(r["airplane"], r["autopilot"][:10], r["status"], r["exit_status"], r["message"], r["frames"])
                for r in read_csv(out)]
        ended = "the autopilot ended (status 3) before frame 0 without 'quit'"
        missing = f"cannot read '{self.path('missing.air')}': No such file or directory"
        self.assertEqual(rows, [
            (good, "read hello", "ok", "0", "", "60"),
            (good, "read hello", "failed", "1", ended, "1"),
            (self.path("missing.air"), "read hello", "error", "", missing, ""),
            (self.path("missing.air"), "read hello", "error", "", missing, ""),
            (too_large, "read hello", "failed", "1", f"{too_large}:1: number too large for a double", ""),
            (too_large, "read hello", "failed", "1", f"{too_large}:1: number too large for a double", ""),
        ])

    def test_a_program_that_cannot_be_run_and_a_lesson_give_rows(self):
        out = self.path("rows.csv")
        sweep("--program", self.path("no-such-program"), "--frames", "30", "-o", out)
        (row,) = read_csv(out)
        self.assertEqual((row["status"], row["program"]), ("error", "no-such-program"))
        self.assertIn("cannot run", row["message"])
        script = self.path("lesson.txt", "0 s\n1 s\n")
        sweep("--program", WINGSIM87, "--lesson", "1", "--input", script, "--frames", "90", "-o", out)
        (row,) = read_csv(out)
        self.assertEqual((row["lesson"], row["input"], row["status"]), ("1", script, "ok"))
        self.assertRegex(row["verdict"], r"^failed: ")

    def test_table_file_errors(self):
        cases = [
            ('{"thrust": [0.004, "x"]}', 1, "'thrust' needs numbers, not \"x\""),
            ('# a comment\n\n{"drag": 0.01,}', 3, "bad JSON"),
            ('{"thrust": 0.004}\n{"thrust": 0.005}', 2, "'thrust' set again (first on line 1)"),
            ('{"wings": 2}', 1, "unknown setting 'wings'"),
            ('{"lift": {"from": 0.001, "to": 0.002}}', 1, "needs 'from', 'to' and one of 'count' and 'step'"),
            ('{"repeats": 0}', 1, "'repeats' needs a whole number above 0"),
            ('[1, 2]', 1, "a line is one JSON object"),
            ('{"zoom": 256}\n\xff', 2, "not UTF-8 text"),
        ]
        out = self.path("never.csv")
        for text, line, message in cases:
            with self.subTest(text=text):
                table = self.path("bad.jsonl")
                with open(table, "wb") as file:
                    file.write(text.encode("latin-1"))
                result = sweep("--table", table, "-o", out, check=False)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith(f"wingsim-sweep: {table}:{line}: "), result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out))

    def test_a_local_worker_killed_mid_flight_has_its_flight_flown_again(self):
        args = ["--program", WINGSIM87, "--frames", "30", "--autopilot", SLOW_CIRCUIT, "--repeats", "4",
                "--workers", "2"]
        calm = self.path("calm.csv")
        sweep(*args, "-o", calm)
        out = self.path("killed.csv")
        status, errors = sweep_with_a_worker_killed(args, out, lambda sweep: children(sweep.pid))
        self.assertEqual(status, 0, errors)
        with open(calm, "rb") as a, open(out, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_a_flight_that_kills_its_worker_every_time_is_lost_and_the_others_are_flown(self):
        out = self.path("lost.csv")
        temporary = self.path("tmp")
        os.mkdir(temporary)
        sweep("--program", WINGSIM87, "--frames", "30", "--workers", "2", "--autopilot", CLIMBER,
              "--autopilot", WORKER_KILLER, "--autopilot", CLIMBER, "-o", out, more_env={"TMPDIR": temporary})
        self.assertEqual([(r["autopilot"][:10], r["status"], r["message"]) for r in read_csv(out)], [
            ("read hello", "ok", ""), (WORKER_KILLER[:10], "lost", LOST), ("read hello", "ok", "")])
        self.assertEqual(os.listdir(temporary), [], "the killed workers' temporary files are left")

    def test_a_task_of_several_flights_whose_worker_dies_has_them_flown_alone(self):
        from wingsim.sweep import runners
        tasks_of_one_and_of_several(self, lambda flights, total, on_row: runners.run_local(flights, total, 2, on_row))

    def test_ranges(self):
        table = self.path("ranges.jsonl", '{"thrust": {"from": 0.004, "to": 0.006, "count": 3}}\n'
                                          '{"drag": {"from": 0.01, "to": 0.02, "step": 0.005}}\n{"repeats": 2}\n')
        out = self.path("ranges.jsonl.csv")
        sweep("--program", WINGSIM87, "--frames", "5", "--table", table, "-o", out)
        rows = read_csv(out)
        self.assertEqual(len(rows), 18)
        self.assertEqual(sorted({float(r["thrust"]) for r in rows}), [0.004, 0.005, 0.006])
        self.assertEqual(sorted({round(float(r["drag"]), 12) for r in rows}), [0.01, 0.015, 0.02])
        self.assertEqual([r["repeat"] for r in rows[:3]], ["1", "2", "1"])


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Cluster:
    """A Dask scheduler and two single-threaded workers on loopback ports."""

    def __init__(self, folder):
        self.address = f"tcp://127.0.0.1:{free_port()}"
        env = dict(os.environ, PYTHONPATH=PYTHON_DIR)
        dask = [sys.executable, "-m", "distributed.cli.dask_scheduler"]
        self.logs = open(os.path.join(folder, "dask.log"), "w")
        self.processes = [subprocess.Popen(dask + ["--host", "127.0.0.1", "--port", self.address.rsplit(":", 1)[1],
                                                   "--no-dashboard", "--no-show"],
                                           stdout=self.logs, stderr=subprocess.STDOUT, env=env, cwd=folder)]
        worker = [sys.executable, "-m", "distributed.cli.dask_worker", self.address, "--nthreads", "1",
                  "--host", "127.0.0.1", "--no-dashboard", "--local-directory", folder]
        for _ in range(2):
            self.processes.append(subprocess.Popen(worker, stdout=self.logs, stderr=subprocess.STDOUT, env=env,
                                                   cwd=folder))
        from distributed import Client
        self.client = Client(self.address, timeout="30s")
        self.client.wait_for_workers(2, timeout=60)

    def stop(self):
        self.client.close()
        for process in reversed(self.processes):
            process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.logs.close()


def import_distributed():
    try:
        import distributed  # noqa: F401
        return None
    except ImportError as error:
        return str(error)


@unittest.skipIf(import_distributed(), f"Dask distributed cannot be imported: {import_distributed()}")
class OnDask(Folder):
    def setUp(self):
        super().setUp()
        self.cluster = Cluster(self.folder)
        self.addCleanup(self.cluster.stop)

    def test_the_cluster_gives_the_local_table(self):
        local = self.small_sweep("local.csv", "--workers", "2")
        self.assertEqual(self.small_sweep("dask.csv", "--scheduler", self.cluster.address), local)

    def test_a_flight_that_kills_its_worker_every_time_is_lost_as_on_the_local_pool(self):
        args = ["--program", WINGSIM87, "--frames", "30", "--autopilot", CLIMBER, "--autopilot", WORKER_KILLER,
                "--autopilot", CLIMBER]
        sweep(*args, "--workers", "2", "-o", self.path("local.csv"))
        sweep(*args, "--scheduler", self.cluster.address, "-o", self.path("dask.csv"))
        with open(self.path("local.csv"), "rb") as a, open(self.path("dask.csv"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_a_worker_killed_mid_flight_has_its_flight_flown_again(self):
        args = ["--program", WINGSIM87, "--frames", "30", "--autopilot", SLOW_CIRCUIT, "--repeats", "4"]
        local = self.path("local.csv")
        sweep(*args, "--workers", "4", "-o", local)
        out = self.path("dask.csv")
        status, errors = sweep_with_a_worker_killed(args + ["--scheduler", self.cluster.address], out,
                                                    lambda _: self.cluster.client.run(os.getpid).values())
        self.assertEqual(status, 0, errors)
        with open(local, "rb") as a, open(out, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_a_task_of_several_flights_lost_again_and_again_has_them_flown_alone(self):
        from wingsim.sweep import runners
        tasks_of_one_and_of_several(
            self, lambda flights, total, on_row: runners.run_dask(flights, total, self.cluster.address, on_row))


if __name__ == "__main__":
    WINGSIM87, WINGSIM = (os.path.abspath(p) for p in sys.argv[1:3])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
