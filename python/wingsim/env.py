"""An environment in the shape of the common reinforcement-learning
interface (reset / step), on top of a Link; plain Python, no library needed.

    env = FlightEnv("build/release/src/wingsim87")
    observation, info = env.reset()
    observation, reward, terminated, truncated, info = env.step((0.0, -0.3, 1.0))

Action: (aileron, elevator, throttle), the positions the three controls are
set to for the next frame; clipped to [-1, 1], [-1, 1] and [0, 1].
Aileron positive rolls to the left, elevator positive pushes the nose down.

Observation: a tuple of 15 floats, after the frame:
    0-2   x, y (metres from the pilot; the runway runs along +y at x = 3.5)
          and the height above the ground
    3-5   the velocity, metres per frame
    6-8   the nose direction (unit vector)
    9-11  the airplane's up direction (unit vector)
    12-14 the controls as the simulation has them (aileron, elevator, throttle)

Reward, per frame: 1 - min(1, |height - target_height| / target_height),
so 1 exactly at the target height and 0 on the ground or twice as high; a
crash gives crash_reward and ends the episode (terminated).  An episode is
truncated after max_steps frames.  Subclass and override reward() for
another task.

reset() starts the program the first time and afterwards resets the flight
with the reset key, in the same process; the simulation is deterministic, so
the same actions always give the same observations (seed is accepted for
the interface's sake and changes nothing).
"""
from __future__ import annotations

import math
from typing import Any, Dict, Optional, Sequence, Tuple

from .link import Link
from .trace import Frame

Observation = Tuple[float, ...]

ACTION_LOW = (-1.0, -1.0, 0.0)
ACTION_HIGH = (1.0, 1.0, 1.0)
OBSERVATION_NAMES = ("x", "y", "height", "vx", "vy", "vz", "forward_x", "forward_y", "forward_z",
                     "up_x", "up_y", "up_z", "aileron", "elevator", "throttle")


def observation_of(frame: Frame) -> Observation:
    x, y, _ = frame.position
    return (x, y, frame.height) + frame.speed + frame.forward + frame.up + (
        frame.aileron, frame.elevator, frame.throttle)


class FlightEnv:
    action_low = ACTION_LOW
    action_high = ACTION_HIGH
    observation_names = OBSERVATION_NAMES

    def __init__(self, program: str, airplane: Optional[str] = None, target_height: float = 10.0,
                 max_steps: int = 3000, crash_reward: float = -100.0, args: Sequence[str] = ()) -> None:
        try:
            height = float(target_height)
        except (TypeError, ValueError):
            height = math.nan
        if not (math.isfinite(height) and height > 0.0):
            # The reward divides by it.
            raise ValueError("target_height must be a positive number of metres, not %r" % (target_height,))
        self.program = program
        self.airplane_file = airplane
        self.target_height = height
        self.max_steps = max_steps
        self.crash_reward = crash_reward
        self.args = tuple(args)
        self.link: Optional[Link] = None
        self.closed = False
        self.steps = 0

    def reset(self, seed: Optional[int] = None,
              options: Optional[Dict[str, Any]] = None) -> Tuple[Observation, Dict[str, Any]]:
        if self.closed:
            raise RuntimeError("reset() on a closed FlightEnv: make a new one")
        if self.link is None:
            self.link = Link.start(self.program, self.airplane_file, self.args)
            frame = self.link.step()
        else:
            frame = self.link.step(keys="i")
        self.steps = 0
        return observation_of(frame), {"frame": frame}

    def step(self, action: Sequence[float]) -> Tuple[Observation, float, bool, bool, Dict[str, Any]]:
        if self.link is None:
            raise RuntimeError("step() on a closed FlightEnv" if self.closed
                               else "step() before reset(): reset() starts the flight")
        aileron, elevator, throttle = (
            min(max(float(value), low), high)
            for value, low, high in zip(action, ACTION_LOW, ACTION_HIGH))
        frame = self.link.step(aileron=aileron, elevator=elevator, throttle=throttle)
        self.steps += 1
        terminated = frame.crashed
        reward = self.crash_reward if terminated else self.reward(frame)
        truncated = not terminated and self.steps >= self.max_steps
        return observation_of(frame), reward, terminated, truncated, {"frame": frame}

    def reward(self, frame: Frame) -> float:
        return 1.0 - min(1.0, abs(frame.height - self.target_height) / self.target_height)

    def close(self) -> None:
        """Quits the flight and ends the program; closing again does nothing."""
        self.closed = True
        if self.link is not None:
            self.link.close()
            self.link = None
