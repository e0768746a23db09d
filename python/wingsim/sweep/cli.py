"""The wingsim-sweep command: a table of flights, flown on this machine or
a Dask cluster, and one table of results.

    wingsim-sweep [--program P] [--workers N | --scheduler ADDRESS]
                  [--frames N] [--fps N] [--autopilot CMD]... [--input FILE]...
                  [--lesson N|FILE]... [--table FILE] [--repeats N]
                  [--keep-traces DIR] [--timeout S] -o OUT.csv|OUT.jsonl
                  [AIRPLANE_FILE...]

Exit status: 0 when every flight has its row (whatever the flights' own
statuses), 1 when the results could not be written or the cluster could
not be reached, 2 for a bad command line or table file, 130 after Ctrl+C
(the rows finished are kept).
"""
from __future__ import annotations

import argparse
import os
import sys
from typing import Any, Dict, List, Optional, Sequence

from . import runners
from .flight import COLUMNS
from .output import Progress, Table, kind_of
from .table import Axes, TableError, count, flights, read_table_file

PROGRAM = "wingsim-sweep"
INTERRUPTED = 130


def _whole_number(text: str) -> int:
    try:
        number = int(text)
    except ValueError:
        number = 0
    if number < 1:
        raise argparse.ArgumentTypeError(f"needs a whole number above 0, not '{text}'")
    return number


def _seconds(text: str) -> float:
    try:
        seconds = float(text)
    except ValueError:
        seconds = -1.0
    if not seconds >= 0:
        raise argparse.ArgumentTypeError(f"needs seconds (0: no limit), not '{text}'")
    return seconds


def _results_path(text: str) -> str:
    if kind_of(text) is None:
        raise argparse.ArgumentTypeError(f"'{text}' does not end in .csv or .jsonl")
    return text


def parse_arguments(argv: Sequence[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Fly a table of flights (the product of the airplanes, lessons, autopilots, inputs and "
                    "repeats) on this machine or a Dask cluster, and write one row of results per flight.",
        epilog="Exit status: 0 every flight has its row, 1 results or cluster failed, 2 bad command line or "
               "table file, 130 interrupted (finished rows kept).")
    parser.add_argument("airplanes", metavar="AIRPLANE_FILE", nargs="*", help="airplane files, one axis")
    parser.add_argument("-o", "--output", metavar="OUT", required=True, type=_results_path,
                        help="the results table: .csv, or .jsonl for JSON lines")
    parser.add_argument("--program", metavar="P", default="wingsim87",
                        help="the program that flies (default wingsim87, found on PATH)")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--workers", metavar="N", type=_whole_number, help="worker processes on this machine (default: one per core)")
    where.add_argument("--scheduler", metavar="ADDRESS", help="a Dask scheduler, tcp://HOST:PORT")
    parser.add_argument("--frames", metavar="N", type=_whole_number, help="end each flight after N frames")
    parser.add_argument("--fps", metavar="N", type=_whole_number, help="the frame rate given to the program and the summary (30)")
    parser.add_argument("--autopilot", metavar="CMD", action="append", default=[], help="an autopilot, one axis")
    parser.add_argument("--input", metavar="FILE", action="append", default=[], help="an input script, one axis")
    parser.add_argument("--lesson", metavar="N|FILE", action="append", default=[], help="a lesson, one axis")
    parser.add_argument("--table", metavar="FILE", help="a table file of more settings (JSON lines)")
    parser.add_argument("--repeats", metavar="N", type=_whole_number, help="fly each flight N times")
    parser.add_argument("--keep-traces", metavar="DIR", help="keep each flight's trace as DIR/flight-N.jsonl")
    parser.add_argument("--timeout", metavar="S", type=_seconds, default=600.0,
                        help="end a flight still running after S seconds (default 600; 0: no limit)")
    return parser.parse_args(argv)


def fail(status: int, message: str) -> int:
    print(f"{PROGRAM}: {message}", file=sys.stderr)
    return status


def build_axes(arguments: argparse.Namespace) -> Axes:
    axes = Axes(airplane_files=list(arguments.airplanes), lesson=list(arguments.lesson),
                autopilot=list(arguments.autopilot), input=list(arguments.input))
    if arguments.table:
        read_table_file(arguments.table, axes)
    if arguments.repeats:
        axes.repeats = arguments.repeats
    if arguments.frames:
        axes.frames = arguments.frames
    return axes


def _keep(folder: Optional[str], row: Dict[str, Any]) -> None:
    """Writes the row's trace into folder and names it in the row."""
    trace = row.pop("trace", None)
    if folder is None:
        return
    if trace is None:
        row["trace"] = ""
        return
    path = os.path.join(folder, f"flight-{row['flight']}.jsonl")
    with open(path, "wb") as file:
        file.write(trace)
    row["trace"] = path


def sweep(arguments: argparse.Namespace, axes: Axes) -> int:
    total = count(axes)
    columns: List[str] = list(COLUMNS) + (["trace"] if arguments.keep_traces else [])
    if arguments.keep_traces:
        os.makedirs(arguments.keep_traces, exist_ok=True)
    table = Table(arguments.output, columns)
    progress = Progress(total)

    def on_row(row: Dict[str, Any]) -> None:
        _keep(arguments.keep_traces, row)
        table.add(row)
        progress.step()

    table_flights = flights(axes, arguments.program, arguments.fps, arguments.timeout, bool(arguments.keep_traces))
    try:
        if arguments.scheduler:
            runners.run_dask(table_flights, total, arguments.scheduler, on_row)
        else:
            runners.run_local(table_flights, total, arguments.workers or os.cpu_count() or 1, on_row)
    except KeyboardInterrupt:
        progress.end()
        table.close()
        return fail(INTERRUPTED, f"interrupted: {progress.done} of {total} flights done, their rows in "
                                 f"'{arguments.output}'")
    except runners.ClusterUnreachable as error:
        progress.end()
        table.discard()
        return fail(1, str(error))
    except OSError:
        progress.end()
        table.discard()
        raise
    progress.end()
    table.close()
    return 0


def main(argv: Sequence[str]) -> int:
    arguments = parse_arguments(argv)
    try:
        axes = build_axes(arguments)
    except TableError as error:
        return fail(2, str(error) if error.line else f"{error.path}: {error.message}")
    if arguments.scheduler:
        try:
            import distributed  # noqa: F401  (asked for before any flight is set up)
        except ImportError as error:
            return fail(1, f"--scheduler needs Dask distributed (Debian: python3-distributed): {error}")
    try:
        return sweep(arguments, axes)
    except OSError as error:
        return fail(1, f"cannot write '{arguments.output}': {error.strerror or error}")


def run() -> None:
    """The console entry point."""
    status = main(sys.argv[1:])
    if "distributed" in sys.modules:
        _leave_now(status)
    sys.exit(status)


def _leave_now(status: int) -> None:
    """Ends the process at once after a cluster sweep.  By then the results
    are written and closed, the client is closed and the sweep started no
    process of its own; what the interpreter's exit would still do is tear
    down the Dask client's modules (numpy and pandas among them, imported
    for its version report) and threads, a third of a second or more."""
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.flush()
        except (OSError, ValueError):
            pass  # a closed or broken stream: nothing more can reach it
    os._exit(status)
