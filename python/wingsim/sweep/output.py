"""The results table of a sweep: CSV or JSON lines, one row per flight in
the table's order, and the progress line on a terminal.
"""
from __future__ import annotations

import csv
import json
import os
import sys
import time
from typing import IO, Any, Dict, Optional, Sequence

KINDS = {".csv": "csv", ".jsonl": "jsonl", ".json": "jsonl"}


def kind_of(path: str) -> Optional[str]:
    return KINDS.get(os.path.splitext(path)[1].lower())


def _csv_text(value: Any) -> str:
    if value is None:
        return ""
    if isinstance(value, float):
        return repr(value)  # the shortest text that reads back as the same double
    return str(value)


class Table:
    """Writes rows to OUT as they come, in the table's order: a row waits
    until those before it are written.  The file is built under a hidden
    name beside OUT and renamed over it when closed, so a sweep that cannot
    start leaves an existing OUT as it was."""

    def __init__(self, path: str, columns: Sequence[str]) -> None:
        self.path = path
        self.kind = kind_of(path)
        self.columns = list(columns)
        folder, name = os.path.split(path)
        self.part = os.path.join(folder, f".{name}.part")
        self.file: IO[str] = open(self.part, "w", encoding="utf-8", newline="")
        self.waiting: Dict[int, Dict[str, Any]] = {}
        self.next = 1
        if self.kind == "csv":
            self.csv = csv.writer(self.file, lineterminator="\n")
            self.csv.writerow(self.columns)

    def add(self, row: Dict[str, Any]) -> None:
        self.waiting[row["flight"]] = row
        while self.next in self.waiting:
            self._write(self.waiting.pop(self.next))
            self.next += 1

    def _write(self, row: Dict[str, Any]) -> None:
        values = [row.get(name) for name in self.columns]
        if self.kind == "csv":
            self.csv.writerow([_csv_text(v) for v in values])
        else:
            self.file.write(json.dumps(dict(zip(self.columns, values)), allow_nan=False) + "\n")

    def close(self) -> None:
        """Writes the rows still waiting (after an interruption, those
        finished beyond a gap) and puts the file in place."""
        for number in sorted(self.waiting):
            self._write(self.waiting.pop(number))
        self.file.close()
        os.replace(self.part, self.path)

    def discard(self) -> None:
        """Removes the file being built, also after a failed write."""
        try:
            self.file.close()
        except OSError:
            pass  # what could not be written goes with the file
        try:
            os.unlink(self.part)
        except FileNotFoundError:
            pass


class Progress:
    """Flights done / total, the rate and the time left, on one line of a
    terminal (standard error); nothing when it is not a terminal."""

    def __init__(self, total: int, stream: IO[str] = sys.stderr) -> None:
        self.total = total
        self.done = 0
        self.stream = stream
        self.shown = stream.isatty()
        self.start = time.monotonic()
        self.last = 0.0

    def step(self) -> None:
        self.done += 1
        now = time.monotonic()
        if self.shown and (now - self.last >= 0.1 or self.done == self.total):
            self.last = now
            self.stream.write("\r" + self.line(now - self.start))
            self.stream.flush()

    def line(self, elapsed: float) -> str:
        width = 30
        filled = width * self.done // max(self.total, 1)
        rate = self.done / elapsed if elapsed > 0 else 0.0
        left = (self.total - self.done) / rate if rate > 0 else 0.0
        minutes, seconds = divmod(int(left + 0.5), 60)
        return (f"[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total}  "
                f"{rate:.1f} flights/s  {minutes}:{seconds:02d} left ")

    def end(self) -> None:
        if self.shown:
            self.stream.write("\n")
            self.stream.flush()
