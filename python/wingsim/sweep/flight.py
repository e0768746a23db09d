"""One flight of a sweep, flown where the worker runs: the program started
headless as a user starts it, its trace summarised by the plot tool's
summary, and the result as one row.  Standard library only, so any worker
with the package installed can fly it.
"""
from __future__ import annotations

import os
import re
import signal
import subprocess
import tempfile
from typing import Any, Dict, List, Optional

from ..plot import summary as summary_module
from ..trace import TraceError, read_track
from .table import AIRPLANE_VALUES, Flight, value_columns

DEFAULT_FPS = 30
STOP_GRACE_SECONDS = 2.0
FIGURES = ("frames", "seconds", "airborne_seconds", "takeoffs", "landings", "crashes", "resets", "max_height",
           "max_distance", "top_speed")
COLUMNS = ("flight", "program", "airplane") + AIRPLANE_VALUES + (
    "lesson", "autopilot", "input", "repeat", "status", "exit_status", "message", "verdict") + FIGURES
# The verdict line; it may follow the start-up question's prompt, which
# ends without a line feed.
VERDICT = re.compile(r"(?:^|\s)lesson [^:\s]+: (passed\b.*|failed: .*)$")


def new_row(flight: Flight) -> Dict[str, Any]:
    """The row's parameters, its results still empty."""
    row: Dict[str, Any] = dict.fromkeys(COLUMNS)
    row.update(flight=flight.number, program=os.path.basename(flight.program), airplane=flight.airplane.label,
               lesson=flight.lesson, autopilot=flight.autopilot, input=flight.input.label, repeat=flight.repeat,
               message="", verdict="")
    row.update(zip(AIRPLANE_VALUES, value_columns(flight.airplane)))
    return row


def failed_row(flight: Flight, status: str, message: str) -> Dict[str, Any]:
    row = new_row(flight)
    row.update(status=status, message=message)
    return row


def _command(flight: Flight, folder: str) -> List[str]:
    command = [flight.program, "--headless", "--trace", os.path.join(folder, "trace.jsonl")]
    if flight.frames is not None:
        command += ["--frames", str(flight.frames)]
    if flight.fps is not None:
        command += ["--fps", str(flight.fps)]
    if flight.lesson:
        command += ["--lesson", flight.lesson]
    if flight.autopilot:
        command += ["--autopilot", flight.autopilot]
    if flight.input.text is not None:
        command += ["--input", os.path.join(folder, "input.txt")]
    if flight.airplane.file_text() is not None:
        command.append(os.path.join(folder, "airplane.air"))
    return command


def _write(folder: str, name: str, data: Optional[bytes]) -> None:
    if data is not None:
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


def _run(command: List[str], answer: bytes, timeout: float):
    """(exit status, standard output, standard error, timed out)."""
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = process.communicate(answer, timeout=timeout if timeout > 0 else None)
        return process.returncode, out, err, False
    except subprocess.TimeoutExpired:
        # SIGTERM first: the program then ends its autopilot itself.
        process.terminate()
        try:
            out, err = process.communicate(timeout=STOP_GRACE_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
        return process.returncode, out, err, True
    except BaseException:
        process.kill()
        process.wait()
        raise


def _message(flight: Flight, folder: str, text: bytes) -> str:
    """The last line the program wrote, its own name taken off and the
    temporary files named as the user named them, so the row is the same
    whichever program flew it and wherever."""
    lines = [line for line in text.decode("utf-8", "replace").splitlines() if line.strip()]
    if not lines:
        return ""
    message = lines[-1].strip()
    name = os.path.basename(flight.program) + ": "
    if message.startswith(name):
        message = message[len(name):]
    for file, label in (("airplane.air", flight.airplane.label or "airplane"), ("input.txt", flight.input.label),
                        ("trace.jsonl", "trace")):
        message = message.replace(os.path.join(folder, file), label)
    return message


def _verdict(out: bytes) -> str:
    for line in out.decode("utf-8", "replace").splitlines():
        match = VERDICT.search(line.strip())
        if match:
            return match.group(1)
    return ""


def _exit_status(code: int) -> int:
    return 128 - code if code < 0 else code


def _status(code: int, timed_out: bool) -> str:
    if timed_out:
        return "timeout"
    return "ok" if code == 0 else "failed"


def _summarise(row: Dict[str, Any], path: str, fps: int) -> Optional[str]:
    """Fills the row's figures from the trace; None, or why it could not."""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return None  # the run ended before its first frame
    try:
        figures = summary_module.as_json(summary_module.summarise(read_track(path), fps))
    except TraceError as error:
        return f"trace:{error.line}: {error.message}"
    row.update((name, figures[name]) for name in FIGURES)
    return None


FLIGHT_FILES = ("airplane.air", "input.txt", "trace.jsonl")


def fly(flight: Flight, folder: Optional[str] = None) -> Dict[str, Any]:
    """Flies one flight and returns its row (with "trace", the trace's
    bytes, when the flight keeps its trace).  Its files go in a temporary
    folder of its own, or in folder (for the flights of a task, one after
    another: a folder made once for them), taken out of it afterwards.
    Never raises for a fault of the flight: that is the row's status and
    message."""
    for error in (flight.airplane.error, flight.input.error):
        if error:
            return failed_row(flight, "error", error)
    if folder is None:
        with tempfile.TemporaryDirectory(prefix="wingsim-sweep-") as own:
            return _fly_in(flight, own)
    try:
        return _fly_in(flight, folder)
    finally:
        for name in FLIGHT_FILES:
            try:
                os.unlink(os.path.join(folder, name))
            except FileNotFoundError:
                pass


def _fly_in(flight: Flight, folder: str) -> Dict[str, Any]:
    row = new_row(flight)
    _write(folder, "airplane.air", flight.airplane.file_text())
    _write(folder, "input.txt", flight.input.text)
    # The built-in airplane is flown by answering the program's question.
    answer = b"y\n" if flight.airplane.file_text() is None else b""
    try:
        code, out, err, timed_out = _run(_command(flight, folder), answer, flight.timeout)
    except OSError as error:
        return failed_row(flight, "error", f"cannot run '{flight.program}': {error.strerror}")
    row.update(status=_status(code, timed_out), exit_status=_exit_status(code), verdict=_verdict(out))
    if code != 0:
        row["message"] = _message(flight, folder, err) or _message(flight, folder, out)
        if not row["message"] and code < 0:
            row["message"] = f"ended by {signal.Signals(-code).name}"
    if timed_out:
        row["message"] = f"still flying after {flight.timeout:g} s"
    trace = os.path.join(folder, "trace.jsonl")
    problem = _summarise(row, trace, flight.fps or DEFAULT_FPS)
    if problem:
        row.update(status="error", message=problem)
    if flight.keep_trace and os.path.exists(trace):
        with open(trace, "rb") as file:
            row["trace"] = file.read()
    return row
