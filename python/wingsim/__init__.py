"""Fly wingsim from Python: the autopilot link and an environment for learning.

    from wingsim import Link
    link = Link.as_autopilot()          # in a program started by --autopilot
    frame = link.step(throttle=1.0)     # one frame: command in, trace line out

See README.md, "Flying from your own program", for the protocol.
"""
from .env import FlightEnv
from .link import Link, LinkClosed
from .protocol import (AIRPLANE_VALUES, GROUND_Z, Airplane, Frame, Hello, ProtocolError,
                       format_command, parse_hello, parse_trace_line)

__all__ = ["AIRPLANE_VALUES", "GROUND_Z", "Airplane", "FlightEnv", "Frame", "Hello", "Link",
           "LinkClosed", "ProtocolError", "format_command", "parse_hello", "parse_trace_line"]
