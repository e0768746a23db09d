"""Fly wingsim from Python: the autopilot link and an environment for learning.

    from wingsim import Link
    link = Link.as_autopilot()          # in a program started by --autopilot
    frame = link.step(throttle=1.0)     # one frame: command in, trace line out

See README.md, "Flying from your own program", for the protocol.
"""
from .link import Link, LinkClosed
from .protocol import (AIRPLANE_VALUES, GROUND_Z, Airplane, Frame, Hello, ProtocolError,
                       format_command, parse_hello, parse_trace_line)

__all__ = ["AIRPLANE_VALUES", "GROUND_Z", "Airplane", "FlightEnv", "Frame", "Hello", "Link",
           "LinkClosed", "ProtocolError", "format_command", "parse_hello", "parse_trace_line"]


def __getattr__(name: str) -> object:
    # The environment is imported when first asked for: an autopilot that
    # only flies the link goes without its imports.
    if name == "FlightEnv":
        from .env import FlightEnv

        return FlightEnv
    raise AttributeError("module %r has no attribute %r" % (__name__, name))
