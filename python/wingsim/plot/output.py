"""Writing an output file without losing what was there.

A regular file (or a new name) is written through a hidden temporary file
in the same folder and renamed over it, so a failure leaves an existing
file as it was.  A symbolic link to a regular file has the file it points
to replaced that way, and stays a link.  Anything else that exists (a FIFO,
a device such as /dev/null, a terminal) is written through as it is: it
cannot be replaced by a file without breaking whatever uses it.
"""
from __future__ import annotations

import os
import stat
import tempfile


def _is_special(path: str) -> bool:
    """True when path (its links followed) exists and is not a regular file."""
    try:
        mode = os.stat(path).st_mode
    except FileNotFoundError:
        return False  # a new name, or a link to one
    return not stat.S_ISREG(mode)


def _replace(path: str, data: bytes) -> None:
    folder, name = os.path.split(path)
    descriptor, temporary = tempfile.mkstemp(prefix=".wingsim-plot-", suffix=os.path.splitext(name)[1],
                                             dir=folder or ".")
    try:
        with os.fdopen(descriptor, "wb") as file:
            file.write(data)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def write_output(path: str, data: bytes) -> None:
    """Writes data to path by the rule above; raises OSError."""
    if _is_special(path):
        with open(path, "wb") as file:
            file.write(data)
        return
    # The file a link names, through all links; a new name stays as it is.
    _replace(os.path.realpath(path) if os.path.islink(path) else path, data)
