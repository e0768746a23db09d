#!/usr/bin/env python3
"""A student for the lesson tests: an autopilot that, once a lesson hands it
the controls, flies one way of the example circuit's control law.

Usage: lesson_student.py level|left|around
  level   wings level, 10 m high, straight on
  left    a steady left turn at 10 m
  around  a rectangle around the pilot at 10 m, again and again

Before the handover its commands are dropped by the program, so it simply
flies from the first frame on.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "examples", "autopilot"))
sys.path.insert(0, os.path.join(ROOT, "python"))

import circuit  # noqa: E402
from wingsim import Link, LinkClosed  # noqa: E402


class Student(circuit.Circuit):
    def __init__(self, airplane, mode):
        super().__init__(airplane)
        self.mode = mode
        self.phase = "circuit"
        if mode == "around":
            self.corners = [(-66.5, 60.0), (-66.5, -80.0), (70.0, -80.0), (70.0, 60.0)] * 3
            self.final_leg = len(self.corners)

    def _lateral_acceleration(self, frame, speed):
        if self.mode == "level":
            return 0.0
        if self.mode == "left":
            return self.air.gravity * math.tan(math.radians(25))
        return super()._lateral_acceleration(frame, speed)

    def _targets(self, frame, speed):
        vertical = 0.03 * (circuit.CIRCUIT_HEIGHT - frame.height)
        return max(-0.06, min(0.06, vertical)), self.cruise_speed

    def command(self, frame):
        if self.mode == "around":
            self._advance_leg(frame.position)
        return self._fly(frame, frame.airspeed)


def main():
    try:
        link = Link.as_autopilot()
        student = Student(link.airplane, sys.argv[1])
        frame = link.step()
        while True:
            aileron, elevator, throttle = student.command(frame)
            frame = link.step(aileron=aileron, elevator=elevator, throttle=throttle)
    except LinkClosed:
        return 0


if __name__ == "__main__":
    sys.exit(main())
