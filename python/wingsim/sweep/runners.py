"""Where the flights of a sweep run: worker processes on this machine, or
the tasks of a Dask distributed cluster.  Both take the flights in the
table's order and hand back each row as it is finished, in any order.
"""
from __future__ import annotations

import concurrent.futures
import itertools
import shutil
import signal
import tempfile
from concurrent.futures.process import BrokenProcessPool
from typing import Any, Callable, Dict, Iterator, List

from .flight import failed_row, fly
from .table import Flight

Row = Dict[str, Any]
OnRow = Callable[[Row], None]
# Flights handed to the workers ahead of those running, so no worker waits.
QUEUED_PER_WORKER = 4
# A flight whose worker died under it is flown again this many times.
RETRIES = 3
LOST = "its worker was lost again and again while flying it"


def _ignore_interrupt(*_: Any) -> None:
    """A worker's Ctrl+C: the flight it runs is in the terminal's process
    group too and ends itself; the sweep's main process does the rest.  A
    handler (not SIG_IGN) so the program it starts gets the default again."""


def _worker_setup(scratch: str) -> None:
    signal.signal(signal.SIGINT, _ignore_interrupt)
    # The flights' temporary folders go under the sweep's own, which the
    # sweep removes at its end: also those of a worker killed mid-flight.
    tempfile.tempdir = scratch


def run_local(flights: Iterator[Flight], workers: int, on_row: OnRow) -> None:
    """Flies the flights on workers processes of this machine."""
    source = iter(flights)
    scratch = tempfile.mkdtemp(prefix="wingsim-sweep-")
    try:
        while True:
            executor = concurrent.futures.ProcessPoolExecutor(workers, initializer=_worker_setup,
                                                              initargs=(scratch,))
            try:
                outstanding = _fly_on(executor, source, workers, on_row)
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


def _fly_on(executor, source: Iterator[Flight], workers: int, on_row: OnRow) -> List[Flight]:
    """Flies until the table is done (returns []) or a worker dies (returns
    the flights that were with the workers then)."""
    running: Dict[concurrent.futures.Future, Flight] = {}
    while True:
        while len(running) < workers * QUEUED_PER_WORKER:
            flight = next(source, None)
            if flight is None:
                break
            running[executor.submit(fly, flight)] = flight
        if not running:
            return []
        done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
        broken = False
        for future in done:
            try:
                row = future.result()
            except BrokenProcessPool:
                broken = True
                continue
            del running[future]
            on_row(row)
        if broken:
            return list(running.values())


class ClusterUnreachable(Exception):
    """The scheduler did not answer."""


def run_dask(flights: Iterator[Flight], scheduler: str, on_row: OnRow) -> None:
    """Flies the flights as tasks of the Dask cluster at scheduler.  The
    scheduler flies a task again when its worker is lost (its
    allowed-failures); a flight that still finds no worker is a lost row.
    The results come back in batches, gathered as the tasks finish, and new
    tasks go out a batch at a time: one round trip per batch, not per flight."""
    from distributed import Client, as_completed  # only a cluster sweep needs it

    try:
        client = Client(scheduler, timeout="30s")
    except OSError as error:
        raise ClusterUnreachable(f"cannot reach the scheduler '{scheduler}': {error}") from None
    with client:
        workers = max(1, sum(w.get("nthreads", 1) for w in client.scheduler_info()["workers"].values()))
        source = iter(flights)
        running: Dict[str, Flight] = {}
        completed = as_completed(with_results=True, raise_errors=False)

        def submit(most: int) -> None:
            batch = list(itertools.islice(source, most))
            if batch:
                futures = client.map(fly, batch, pure=False)
                running.update((future.key, flight) for future, flight in zip(futures, batch))
                completed.update(futures)

        submit(workers * QUEUED_PER_WORKER)
        try:
            for batch in completed.batches():
                for future, result in batch:
                    on_row(_dask_row(future, result, running.pop(future.key)))
                submit(len(batch))
        except BaseException:
            client.cancel(list(completed.futures), force=True)
            raise


def _dask_row(future: Any, result: Any, flight: Flight) -> Row:
    from distributed import KilledWorker

    if future.status == "finished":
        return result
    error = result[1] if isinstance(result, tuple) else result
    if isinstance(error, KilledWorker):
        return failed_row(flight, "lost", LOST)
    # The cluster's own faults: the flight could not be flown there.
    return failed_row(flight, "error", f"{type(error).__name__}: {error}")
