"""Reading a trace file's bytes, for the trace reader."""
from __future__ import annotations

import os
import threading
from typing import Optional, Tuple


def trace_data(path: str) -> bytes:
    with open(path, "rb") as file:
        return file.read()


# read_track reads a file into a buffer that its thread keeps for the next
# file, up to this size.  A sweep reads a trace of a few hundred KB a
# flight, and a new buffer that large is memory the C library may map and
# unmap every time (it does in a process that fixes its mmap threshold, as
# Dask's nanny makes its workers do): a page fault every 4 KB, and an
# unmapping that every thread of the process has to hear of.
_KEPT_BUFFER = 1 << 22
_reading = threading.local()


def read_into_buffer(path: str) -> Tuple[bytearray, int]:
    """The file's bytes: a buffer, and how many of its first bytes are the file's."""
    with open(path, "rb", buffering=0) as file:
        size = os.fstat(file.fileno()).st_size
        buffer: Optional[bytearray] = getattr(_reading, "buffer", None)
        if buffer is None or len(buffer) <= size:
            buffer = bytearray(max(size + 1, 1 << 16))  # one more byte: the end is seen in one read
        length = 0
        while True:
            if length == len(buffer):
                buffer.extend(bytes(len(buffer)))  # the file has grown since
            with memoryview(buffer) as view, view[length:] as rest:
                got = file.readinto(rest)
            if not got:
                break
            length += got
    if len(buffer) <= _KEPT_BUFFER:
        _reading.buffer = buffer
    return buffer, length
