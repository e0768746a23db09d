"""The wingsim-plot command: a flight trace as a picture and a summary.

    wingsim-plot TRACE [-o OUT.png|OUT.svg] [--fps N] [--json]

TRACE is a file the programs' --trace wrote.  The summary goes to standard
output, as a table or, with --json, as one JSON object with the keys frames,
seconds, airborne_seconds, takeoffs, landings, crashes, resets, max_height,
max_distance, top_speed (metres, seconds, m/s).  With -o the picture is
written too: height, airspeed, controls and attitude against time beside a
top view of the ground track.  --fps is the rate the flight was flown at
(default 30): it turns frames into seconds.

Exit status: 0 when all went well, 1 when the picture could not be written,
2 for a bad command line or a file that is not a trace.
"""
from __future__ import annotations

import argparse
import json
import os
import sys
from typing import Optional, Sequence, Tuple

from ..trace import Flight, TraceError, read_trace
from . import summary as summary_module

PROGRAM = "wingsim-plot"
PICTURE_KINDS = (".png", ".svg")


def _frame_rate(text: str) -> int:
    try:
        fps = int(text)
    except ValueError:
        fps = 0
    if not 1 <= fps <= 1000:
        raise argparse.ArgumentTypeError(f"needs a whole number from 1 to 1000, not '{text}'")
    return fps


def _picture_path(text: str) -> str:
    if os.path.splitext(text)[1].lower() not in PICTURE_KINDS:
        raise argparse.ArgumentTypeError(f"'{text}' does not end in .png or .svg")
    return text


def parse_arguments(argv: Sequence[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="A flight trace (from --trace) as a picture and a summary.",
        epilog="Exit status: 0 done, 1 the picture could not be written, 2 bad command line or trace.",
    )
    parser.add_argument("trace", metavar="TRACE", help="the trace file")
    parser.add_argument("-o", "--output", metavar="OUT", type=_picture_path,
                        help="write the picture to OUT (.png or .svg)")
    parser.add_argument("--fps", type=_frame_rate, default=30,
                        help="the rate the flight was flown at, frames per second (default 30)")
    parser.add_argument("--json", action="store_true", help="print the summary as one JSON object")
    return parser.parse_args(argv)


def fail(status: int, message: str) -> int:
    print(f"{PROGRAM}: {message}", file=sys.stderr)
    return status


def load(path: str) -> Tuple[Optional[Flight], Optional[str]]:
    """The flight, or an error message."""
    try:
        return read_trace(path), None
    except TraceError as error:
        where = f"{path}:{error.line}" if error.line > 0 else path
        return None, f"{where}: {error.message}"
    except OSError as error:
        return None, f"cannot read '{path}': {error.strerror}"


def draw_picture(flight: Flight, fps: int, trace: str, output: str) -> Optional[str]:
    """Writes the picture; None, or why it could not be written."""
    try:
        from . import picture  # matplotlib only when a picture is asked for
    except ImportError as error:
        return f"pictures need matplotlib (Debian: python3-matplotlib): {error}"
    try:
        figure = picture.draw(flight, fps, os.path.basename(trace))
        picture.save(figure, output)
    except OSError as error:
        return f"cannot write '{output}': {error.strerror or error}"
    except (ArithmeticError, ValueError, IndexError) as error:
        # The plotting library's own limits, on values the trace may hold.
        return f"cannot draw the picture of '{trace}': {error}"
    return None


def write_standard_output(text: str) -> Optional[str]:
    """Writes and flushes text; None, or why it could not be written."""
    if sys.stdout is None:
        return "cannot write to standard output: it is closed"
    try:
        sys.stdout.write(text)
        sys.stdout.flush()
    except OSError as error:
        return standard_output_failed(error)
    return None


def standard_output_failed(error: OSError) -> str:
    """What is left in standard output's buffer goes nowhere, rather than
    failing again (with a traceback) when Python flushes it at exit."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, sys.stdout.fileno())
    os.close(devnull)
    return f"cannot write to standard output: {error.strerror or error}"


def main(argv: Sequence[str]) -> int:
    arguments = parse_arguments(argv)
    flight, error = load(arguments.trace)
    if flight is None:
        return fail(2, error or "")
    summary = summary_module.summarise(flight, arguments.fps)
    if arguments.output:
        error = draw_picture(flight, arguments.fps, arguments.trace, arguments.output)
        if error:
            return fail(1, error)
    if arguments.json:
        text = json.dumps(summary_module.as_json(summary), allow_nan=False) + "\n"
    else:
        text = summary_module.format_table(summary, arguments.fps)
    error = write_standard_output(text)
    return fail(1, error) if error else 0


def run() -> None:
    """The console entry point: main on the command line, its status as the
    exit status (also for --help, whose text may not reach standard output)."""
    try:
        status = main(sys.argv[1:])
    except SystemExit as exit:
        status = exit.code if isinstance(exit.code, int) else 2
        if status == 0:
            error = write_standard_output("")
            status = fail(1, error) if error else 0
    except OSError as error:  # argparse writing its help text
        status = fail(1, standard_output_failed(error))
    sys.exit(status)
