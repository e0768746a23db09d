"""The link to a running simulation, from either end.

As the autopilot (the program started this process with --autopilot):
    link = Link.as_autopilot()
Or starting the program from here, with --autopilot pointed back at this
process:
    link = Link.start("build/release/src/wingsim87", airplane="examples/glider.air")

Then, frame by frame:
    frame = link.step(elevator=-0.2, throttle=1.0)   # one command, one trace line
"""
from __future__ import annotations

import io
import os
import sys
from typing import IO, TYPE_CHECKING, Any, Optional, Sequence, Union

from .protocol import Airplane, Frame, ProtocolError, format_command, parse_hello, parse_trace_line

if TYPE_CHECKING:
    import socket
    import subprocess

Keys = Union[str, bytes, None]

# Run by the program as its autopilot when the program is started by
# Link.start: it hands its standard input and output (the program's two
# pipes) to the Python process that started the program, over a Unix
# socket, and then waits until that process is done with them.  After the
# hand-over the lines go directly between the two, without a copy.
_HANDOFF = """\
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1].replace("@", "\\0", 1))
socket.send_fds(s, [b"p"], [0, 1])
null = os.open(os.devnull, os.O_RDWR)
os.dup2(null, 0)
os.dup2(null, 1)
s.recv(1)
"""


class LinkClosed(Exception):
    """The program ended the link (the run is over)."""


class Link:
    """Lockstep with the program: send one command, receive one trace line."""

    def __init__(self, reader: IO[bytes], writer: IO[bytes], process: Optional[subprocess.Popen] = None,
                 handoff: Optional[socket.socket] = None) -> None:
        self._reader = reader
        self._writer = writer
        self._process = process
        self._handoff = handoff
        self.quit_sent = False
        self.last_line: Optional[bytes] = None
        # Commands go straight to the pipe, one system call each, when the
        # writer has a descriptor: nothing waits in a buffer.
        try:
            writer.flush()
            self._writer_fd: Optional[int] = writer.fileno()
        except (AttributeError, io.UnsupportedOperation):
            self._writer_fd = None
        line = self._reader.readline()
        if not line:
            self.close()
            raise LinkClosed(self._ended_message("before the hello line"))
        self.hello = parse_hello(line)

    @property
    def airplane(self) -> Airplane:
        return self.hello.airplane

    @classmethod
    def as_autopilot(cls) -> "Link":
        """The link of a process the program started with --autopilot."""
        return cls(sys.stdin.buffer, sys.stdout.buffer)

    @classmethod
    def start(cls, program: str, airplane: Optional[str] = None, args: Sequence[str] = (),
              headless: bool = True, timeout: float = 30.0) -> "Link":
        """Starts program (wingsim or wingsim87) with --autopilot pointed back
        here.  Without an airplane file the built-in airplane is flown; an
        airplane file that cannot be read (missing, a folder) raises the
        OSError of opening it (FileNotFoundError, IsADirectoryError) before
        anything starts.  args: more options, e.g. ("--trace", "flight.jsonl")."""
        # Only a link that starts the program needs these: an autopilot
        # started by the program goes without them.
        import shlex
        import socket
        import subprocess

        if airplane is not None:
            with open(airplane, "rb"):
                pass
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        name = "@wingsim-link-%d-%d" % (os.getpid(), id(listener))
        listener.bind(name.replace("@", "\0", 1))
        listener.listen(1)
        command = "exec " + shlex.join([sys.executable, "-c", _HANDOFF, name])
        argv = [program] + (["--headless"] if headless else []) + ["--autopilot", command]
        argv += list(args) + ([airplane] if airplane is not None else [])
        # The answer to the question for the built-in airplane, only when no
        # file is given: a file that went missing since must not fly it.
        process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        assert process.stdin is not None
        process.stdin.write(b"y" if airplane is None else b"")
        process.stdin.close()
        try:
            connection = _accept(listener, process, timeout)
            _, fds, _, _ = socket.recv_fds(connection, 1, 2)
        finally:
            listener.close()
        if len(fds) != 2:
            process.kill()
            process.wait()
            raise ProtocolError("the autopilot hand-over did not pass two pipes")
        reader = os.fdopen(fds[0], "rb")
        writer = os.fdopen(fds[1], "wb")
        return cls(reader, writer, process, connection)

    def send(self, aileron: Optional[float] = None, elevator: Optional[float] = None,
             throttle: Optional[float] = None, keys: Keys = None, quit: bool = False) -> None:
        """Sends the command for the next frame (all arguments optional)."""
        self._write(format_command(aileron, elevator, throttle, keys, quit))
        self.quit_sent = self.quit_sent or quit

    def send_line(self, line: str) -> None:
        """Sends one command line as it is (a line feed is added)."""
        self._write(line.rstrip("\n") + "\n")

    def receive(self) -> Frame:
        """The trace line of the frame just run, as a Frame."""
        line = self._reader.readline()
        if not line:
            raise LinkClosed(self._ended_message("while a trace line was awaited"))
        self.last_line = line
        return parse_trace_line(line)

    def step(self, aileron: Optional[float] = None, elevator: Optional[float] = None,
             throttle: Optional[float] = None, keys: Keys = None, quit: bool = False) -> Frame:
        """One frame: sends the command, returns that frame's Frame."""
        self.send(aileron, elevator, throttle, keys, quit)
        return self.receive()

    def close(self) -> Optional[int]:
        """Ends the link.  A program this link started is sent quit first (so
        it ends normally) and waited for: its exit status is returned, else
        None."""
        if self._process is not None and not self.quit_sent:
            try:
                self.step(quit=True)
            except (LinkClosed, ProtocolError, ValueError):
                pass
        for stream in (self._writer, self._reader):
            try:
                stream.close()
            except OSError:
                pass
        if self._handoff is not None:
            self._handoff.close()
            self._handoff = None
        if self._process is None:
            return None
        return self._process.wait()

    def __enter__(self) -> "Link":
        return self

    def __exit__(self, *exc: Any) -> None:
        self.close()

    def _write(self, text: str) -> None:
        data = text.encode("ascii")
        try:
            if self._writer_fd is None:
                self._writer.write(data)
                self._writer.flush()
                return
            while data:
                data = data[os.write(self._writer_fd, data):]
        except BrokenPipeError:
            raise LinkClosed(self._ended_message("while a command was sent")) from None

    def _ended_message(self, when: str) -> str:
        status = self._process.poll() if self._process is not None else None
        suffix = "" if status is None else " (status %d)" % status
        return "the program ended the link %s%s" % (when, suffix)


def _accept(listener: socket.socket, process: subprocess.Popen, timeout: float) -> socket.socket:
    """Waits for the hand-over, giving up when the program ends first."""
    import select

    waited = 0.0
    while waited < timeout:
        ready, _, _ = select.select([listener], [], [], 0.05)
        if ready:
            return listener.accept()[0]
        if process.poll() is not None:
            raise LinkClosed("the program ended before its autopilot started (status %d)"
                             % process.returncode)
        waited += 0.05
    process.kill()
    process.wait()
    raise LinkClosed("the program's autopilot did not start within %g s" % timeout)
