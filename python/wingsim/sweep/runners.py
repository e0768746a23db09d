"""Where the flights of a sweep run: worker processes on this machine, or
the tasks of a Dask distributed cluster.  Both take the flights in the
table's order and hand back each row as it is finished, in any order.

A task flies a few flights one after another when the table is large
enough for every worker to get several tasks all the same: the pool or the
scheduler then makes one round trip for those flights instead of one each.
The rows stay one per flight; a task whose worker died (locally at once,
on the cluster once the scheduler gives up on it) has each of its flights
flown again as a task of its own, so a death is charged to its flight
alone.
"""
from __future__ import annotations

import concurrent.futures
import itertools
import shutil
import signal
import tempfile
from concurrent.futures.process import BrokenProcessPool
from typing import Any, Callable, Dict, Iterator, List, Optional

from .flight import failed_row, fly
from .table import Flight

Row = Dict[str, Any]
OnRow = Callable[[Row], None]
# Tasks handed to the workers ahead of those running, so no worker waits.
QUEUED_PER_WORKER = 4
# A task flies at most this many flights, and only as many as leave every
# worker this many tasks, so the workers end together.
MOST_FLIGHTS_PER_TASK = 8
TASKS_PER_WORKER = 8
# A flight whose worker died under it is flown again this many times.
RETRIES = 3
LOST = "its worker was lost again and again while flying it"


def flights_per_task(total: int, workers: int) -> int:
    return max(1, min(MOST_FLIGHTS_PER_TASK, total // (workers * TASKS_PER_WORKER)))


def fly_all(flights: List[Flight]) -> List[Row]:
    """One task: its flights flown one after another, their files in one
    temporary folder (made and removed once: on a disk, a folder costs as
    much as a flight's summary)."""
    with tempfile.TemporaryDirectory(prefix="wingsim-sweep-") as folder:
        return [fly(flight, folder) for flight in flights]


def _ignore_interrupt(*_: Any) -> None:
    """A worker's Ctrl+C: the flight it runs is in the terminal's process
    group too and ends itself; the sweep's main process does the rest.  A
    handler (not SIG_IGN) so the program it starts gets the default again."""


def _worker_setup(scratch: str) -> None:
    signal.signal(signal.SIGINT, _ignore_interrupt)
    # The flights' temporary folders go under the sweep's own, which the
    # sweep removes at its end: also those of a worker killed mid-flight.
    tempfile.tempdir = scratch


def run_local(flights: Iterator[Flight], total: int, workers: int, on_row: OnRow) -> None:
    """Flies the total flights on workers processes of this machine."""
    source = iter(flights)
    per_task = flights_per_task(total, workers)
    scratch = tempfile.mkdtemp(prefix="wingsim-sweep-")
    try:
        while True:
            executor = concurrent.futures.ProcessPoolExecutor(workers, initializer=_worker_setup,
                                                              initargs=(scratch,))
            try:
                outstanding = _fly_on(executor, source, workers, per_task, on_row)
            finally:
                executor.shutdown(wait=True, cancel_futures=True)
            if not outstanding:
                return
            _fly_suspects(outstanding, workers, scratch, on_row)
    finally:
        # A flight left behind by a killed worker may still be writing there.
        shutil.rmtree(scratch, ignore_errors=True)


def _fly_suspects(suspects: List[Flight], workers: int, scratch: str, on_row: OnRow) -> None:
    """A worker died, and with it the pool: every flight it held is flown
    again, each in a pool of its own, so a death now names its flight and
    the flights beside it are not charged with it."""
    with concurrent.futures.ThreadPoolExecutor(workers) as threads:
        for row in threads.map(_fly_alone, suspects, itertools.repeat(scratch)):
            on_row(row)


def _fly_alone(flight: Flight, scratch: str) -> Row:
    for _ in range(RETRIES):
        executor = concurrent.futures.ProcessPoolExecutor(1, initializer=_worker_setup, initargs=(scratch,))
        try:
            return executor.submit(fly, flight).result()
        except BrokenProcessPool:
            continue
        finally:
            executor.shutdown(wait=True)
    return failed_row(flight, "lost", LOST)


def _fly_on(executor, source: Iterator[Flight], workers: int, per_task: int, on_row: OnRow) -> List[Flight]:
    """Flies until the table is done (returns []) or a worker dies (returns
    the flights that were with the workers then)."""
    running: Dict[concurrent.futures.Future, List[Flight]] = {}
    while True:
        while len(running) < workers * QUEUED_PER_WORKER:
            batch = list(itertools.islice(source, per_task))
            if not batch:
                break
            running[executor.submit(fly_all, batch)] = batch
        if not running:
            return []
        done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
        broken = False
        for future in done:
            try:
                rows = future.result()
            except BrokenProcessPool:
                broken = True
                continue
            del running[future]
            for row in rows:
                on_row(row)
        if broken:
            return [flight for batch in running.values() for flight in batch]


class ClusterUnreachable(Exception):
    """The scheduler did not answer."""


def run_dask(flights: Iterator[Flight], total: int, scheduler: str, on_row: OnRow) -> None:
    """Flies the total flights as tasks of the Dask cluster at scheduler.
    The results come back in batches, gathered as the tasks finish, and new
    tasks go out a batch at a time: one round trip per batch, not per task."""
    from distributed import Client, as_completed  # only a cluster sweep needs it

    try:
        client = Client(scheduler, timeout="30s")
    except OSError as error:
        raise ClusterUnreachable(f"cannot reach the scheduler '{scheduler}': {error}") from None
    with client:
        workers = max(1, sum(w.get("nthreads", 1) for w in client.scheduler_info()["workers"].values()))
        tasks = _ClusterTasks(client, as_completed(with_results=True, raise_errors=False), iter(flights),
                              flights_per_task(total, workers), workers * QUEUED_PER_WORKER)
        try:
            tasks.fly(on_row)
        except BaseException:
            client.cancel(list(tasks.completed.futures), force=True)
            raise


class _ClusterTasks:
    """The table's flights as tasks on the cluster.  The scheduler flies a
    task again when its worker is lost (its allowed-failures), charging the
    loss to every task that worker held; a task that it gives up on has its
    flights flown again one at a time, each the only such task on the
    cluster, and a flight lost then is a lost row."""

    def __init__(self, client: Any, completed: Any, source: Iterator[Flight], per_task: int, queued: int) -> None:
        self.client = client
        self.completed = completed
        self.source = source
        self.per_task = per_task
        self.queued = queued  # tasks of the table kept on the cluster
        self.running: Dict[str, List[Flight]] = {}
        self.suspects: List[Flight] = []
        self.suspect_key: Optional[str] = None

    def fly(self, on_row: OnRow) -> None:
        self._submit(self._more())
        for done in self.completed.batches():
            for future, result in done:
                for row in self._rows(future, result):
                    on_row(row)
            if self.suspect_key is None and self.suspects:
                self.suspect_key = self._submit([[self.suspects.pop(0)]])
            self._submit(self._more())

    def _rows(self, future: Any, result: Any) -> List[Row]:
        batch = self.running.pop(future.key)
        alone = future.key == self.suspect_key
        if alone:
            self.suspect_key = None
        if future.status == "finished":
            return result
        if _lost(result) and not alone:
            self.suspects += batch
            return []
        return [_failed_task_row(flight, result) for flight in batch]

    def _more(self) -> List[List[Flight]]:
        room = self.queued - len(self.running) + (self.suspect_key is not None)
        batches = (list(itertools.islice(self.source, self.per_task)) for _ in range(max(0, room)))
        return [batch for batch in batches if batch]

    def _submit(self, batches: List[List[Flight]]) -> Optional[str]:
        """Sends the tasks; the last one's key."""
        if not batches:
            return None
        futures = self.client.map(fly_all, batches, pure=False)
        self.running.update((future.key, batch) for future, batch in zip(futures, batches))
        self.completed.update(futures)
        return futures[-1].key


def _error_of(result: Any) -> Any:
    return result[1] if isinstance(result, tuple) else result


def _lost(result: Any) -> bool:
    from distributed import KilledWorker

    return isinstance(_error_of(result), KilledWorker)


def _failed_task_row(flight: Flight, result: Any) -> Row:
    if _lost(result):
        return failed_row(flight, "lost", LOST)
    # The cluster's own faults: the flight could not be flown there.
    error = _error_of(result)
    return failed_row(flight, "error", f"{type(error).__name__}: {error}")
