#!/usr/bin/env python3
"""An autopilot that flies one circuit around the pilot and lands.

Run by the program from the repository root:
    wingsim87 --autopilot "python3 examples/autopilot/circuit.py" [AIRPLANE_FILE]
It takes the wingsim module from beside it (the source tree's python/, or
share/wingsim/python where it is installed), so any python3 runs it;
otherwise from wherever that python3 finds wingsim.

It opens the throttle, lifts off, climbs to about 10 m, flies a left-hand
circuit around the pilot (who stands at the origin, beside the runway),
glides down on the final leg, flares, touches down in front of the pilot,
rolls to a stop and sends quit.  The speeds and the size of the circuit
follow from the airplane values in the hello line, so other airplane files
fly the same circuit, scaled to their speed.

As an instructor (wingsim87 --instructor "python3 circuit.py") it flies
until the student presses Tab, watches while the student flies, and when
the controls come back (Tab again) it rescues the airplane: levels the
wings, stops the sink, rejoins the circuit on its downwind leg and lands.
A reset (i) starts it over from the take-off.

The flight model it relies on: every frame the speed changes by thrust
along the nose, drag against it, gravity, and a lift along the airplane's
up axis proportional to the speed and to (lift - elevator stick * elevator
effect); the nose follows the speed, and the aileron stick rolls the wings
by atan(speed * stick * aileron effect) per frame.  So the autopilot works
out the lift it wants (to turn and to hold its vertical speed), rolls the
wings toward it and sets the elevator for its size; the throttle holds the
speed.  All speeds are per frame.
"""
import importlib.util
import math
import os
import sys


def load_wingsim_beside():
    init = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "python", "wingsim",
                        "__init__.py")
    if os.path.isfile(init):
        module_spec = importlib.util.spec_from_file_location("wingsim", init)
        module = importlib.util.module_from_spec(module_spec)
        sys.modules["wingsim"] = module
        module_spec.loader.exec_module(module)


load_wingsim_beside()
from wingsim import AIRPLANE_VALUES, Link, LinkClosed  # noqa: E402

CIRCUIT_HEIGHT = 10.0
RUNWAY_X = 3.5  # the start's x: the runway runs along +y beside the pilot
TOUCHDOWN_Y = -12.0
GLIDE_SLOPE = 0.1  # height lost per metre flown on the way down
FLARE_HEIGHT = 1.5
MAX_BANK = math.radians(35)
MAX_ROLL_PER_FRAME = 0.05  # radians
RECOVERED_BANK = math.radians(5)
RECOVERED_SINK = 0.01  # metres per frame
HAND_OVER_KEY = 9  # Tab: the student takes the controls, or hands them back
RESET_KEY = ord("i")
DOWNWIND_LEG = 2
REST_SPEED = 0.001
MAX_TAKE_OFF_FRAMES = 20000


def clamp(value, low, high):
    return low if value < low else high if value > high else value


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(v):
    n = math.sqrt(dot(v, v))
    return (v[0] / n, v[1] / n, v[2] / n)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def why_unflyable(air):
    """Why this autopilot cannot fly the airplane, or None when it can."""
    for name in AIRPLANE_VALUES:
        value = getattr(air, name)
        if not math.isfinite(value):
            return "its %s is %r" % (name, value)
    for name in ("thrust", "drag", "gravity", "aileron", "elevator"):
        if getattr(air, name) <= 0.0:
            return "its %s is %r, where a positive one is needed" % (name, getattr(air, name))
    full = air.thrust / air.drag
    lift_off = max(0.5 * full, 1.4 * air.gravity / (air.lift + air.elevator))
    if not lift_off < full:
        return "its full-throttle speed %.3g is not above its lift-off speed %.3g" % (full, lift_off)
    if not air.thrust < lift_off:
        return "its thrust %.3g a frame is more than its lift-off speed %.3g" % (air.thrust, lift_off)
    if lift_off / air.thrust > MAX_TAKE_OFF_FRAMES:
        return "its thrust %.3g would take over %d frames to reach lift-off speed" % (
            air.thrust, MAX_TAKE_OFF_FRAMES)
    return None


class Circuit:
    """The pattern's corners and, from a frame, the controls for the next."""

    def __init__(self, airplane):
        self.air = airplane
        full = airplane.thrust / airplane.drag
        slowest = airplane.gravity / (airplane.lift + airplane.elevator)
        self.cruise_speed = max(0.6 * full, 1.8 * slowest)
        self.approach_speed = max(0.5 * full, 1.5 * slowest)
        self.lift_off_speed = max(0.5 * full, 1.4 * slowest)
        radius = self.cruise_speed ** 2 / (airplane.gravity * math.tan(math.radians(30)))
        scale = max(1.0, radius / 16.0)
        width, upwind, downwind = 70.0 * scale, 50.0 * scale, 80.0 * scale
        left = RUNWAY_X - width
        # The legs of a left-hand circuit: upwind, crosswind, downwind,
        # base, final (to the touchdown point and on along the runway).
        self.corners = [(RUNWAY_X, -4.0), (RUNWAY_X, upwind), (left, upwind), (left, -downwind),
                        (RUNWAY_X, -downwind), (RUNWAY_X, TOUCHDOWN_Y), (RUNWAY_X, 1000.0)]
        self.final_leg = len(self.corners) - 3
        self.turn_radius = radius
        self.leg = 0
        self.phase = "take-off roll"

    # -- the path ---------------------------------------------------------

    def _leg_ends(self):
        return self.corners[self.leg], self.corners[self.leg + 1]

    def _along(self, p):
        (ax, ay), (bx, by) = self._leg_ends()
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        return ((p[0] - ax) * dx + (p[1] - ay) * dy) / length, length

    def _advance_leg(self, p):
        while self.leg < len(self.corners) - 2:
            along, length = self._along(p)
            if along < length - self.turn_radius or self.leg >= self.final_leg:
                return
            self.leg += 1

    def _distance_to_touchdown(self, p):
        along, length = self._along(p)
        rest = max(0.0, length - along)
        for k in range(self.leg + 1, self.final_leg + 1):
            (ax, ay), (bx, by) = self.corners[k], self.corners[k + 1]
            rest += math.hypot(bx - ax, by - ay)
        return rest if self.leg <= self.final_leg else 0.0

    def _lateral_acceleration(self, frame, speed):
        """Toward a point ahead on the leg (the L1 rule of path following)."""
        (ax, ay), (bx, by) = self._leg_ends()
        along, length = self._along(frame.position)
        ahead = max(12.0, 30.0 * speed)
        t = min(1.0, (along + ahead) / length) if self.leg < len(self.corners) - 2 else 1.0
        tx, ty = ax + (bx - ax) * t, ay + (by - ay) * t
        vx, vy = frame.speed[0], frame.speed[1]
        to_x, to_y = tx - frame.position[0], ty - frame.position[1]
        ground = math.hypot(vx, vy)
        sin_eta = (vx * to_y - vy * to_x) / (ground * math.hypot(to_x, to_y) + 1e-12)
        return 2.0 * ground * ground * sin_eta / ahead  # positive: to the left

    # -- the controls -----------------------------------------------------

    def command(self, frame):
        """The controls for the next frame: (aileron, elevator, throttle), or
        None when the airplane has come to rest."""
        speed = frame.airspeed
        if self.phase == "rescue":
            if not self._recovered(frame):
                return self._fly(frame, speed, lateral=0.0)
            self.phase, self.leg = "circuit", DOWNWIND_LEG
        if self.phase == "take-off roll":
            if speed < self.lift_off_speed:
                return 0.0, 0.0, 1.0
            self.phase = "circuit"
        if self.phase in ("circuit", "final") and frame.on_ground and self.leg >= self.final_leg:
            self.phase = "roll-out"
        if self.phase == "roll-out":
            return (0.0, 0.0, 0.0) if speed >= REST_SPEED else None
        self._advance_leg(frame.position)
        if self.leg >= self.final_leg - 1 and self.phase == "circuit":
            self.phase = "final"
        return self._fly(frame, speed)

    def rescue(self):
        """Handed the controls back in flight, anywhere in any attitude."""
        self.phase = "rescue"

    @staticmethod
    def _recovered(frame):
        """Wings level and no longer sinking."""
        left = unit(cross((0.0, 0.0, 1.0), frame.forward))
        level_up = cross(frame.forward, left)
        bank = math.atan2(dot(frame.up, left), dot(frame.up, level_up))
        return abs(bank) < RECOVERED_BANK and frame.speed[2] > -RECOVERED_SINK

    def _targets(self, frame, speed):
        """Vertical speed and airspeed wanted now."""
        height = frame.height
        target_speed = self.cruise_speed
        if self.phase == "final":
            target_speed = self.approach_speed
            glide_height = GLIDE_SLOPE * self._distance_to_touchdown(frame.position)
            target_height = min(CIRCUIT_HEIGHT, glide_height)
            slope = GLIDE_SLOPE * speed if glide_height < CIRCUIT_HEIGHT else 0.0
            if height < FLARE_HEIGHT and self.leg >= self.final_leg:
                return -0.004 - 0.008 * height, 0.0
            vertical = 0.03 * (target_height - height) - slope
        else:
            vertical = 0.03 * (CIRCUIT_HEIGHT - height)
        air = self.air
        # Climb no faster than the thrust to spare allows at full throttle.
        best_climb = 0.7 * speed * max(0.0, air.thrust - air.drag * speed) / air.gravity
        return clamp(vertical, -0.06, min(0.06, best_climb)), target_speed

    def _fly(self, frame, speed, lateral=None):
        air = self.air
        vertical_speed, target_speed = self._targets(frame, speed)
        forward, up = frame.forward, frame.up
        left = unit(cross((0.0, 0.0, 1.0), forward))  # level, to the left
        level_up = cross(forward, left)
        # The lift wanted: the turn and the change of vertical speed, and gravity.
        if lateral is None:
            lateral = clamp(self._lateral_acceleration(frame, speed),
                            -air.gravity * math.tan(MAX_BANK), air.gravity * math.tan(MAX_BANK))
        vertical = 0.15 * (vertical_speed - frame.speed[2]) + air.gravity
        want = (left[0] * lateral, left[1] * lateral, left[2] * lateral + vertical)
        bank_wanted = clamp(math.atan2(dot(want, left), dot(want, level_up)), -MAX_BANK, MAX_BANK)
        bank = math.atan2(dot(up, left), dot(up, level_up))
        roll = clamp(bank_wanted - bank, -MAX_ROLL_PER_FRAME, MAX_ROLL_PER_FRAME)
        aileron = clamp(math.tan(roll) / (speed * air.aileron), -1.5, 1.5)
        lift = dot(want, up)
        elevator = clamp((air.lift - lift / speed) / air.elevator, -1.2, 0.6)
        if target_speed == 0.0:
            throttle = 0.0
        else:
            along_gravity = air.gravity * forward[2]
            needed = air.drag * speed + along_gravity + 0.05 * (target_speed - speed)
            throttle = clamp(needed / air.thrust, 0.0, 1.0)
        return aileron, elevator, throttle


def fly(link, pilot):
    frame = link.step()  # frame 0: the intro was passed, the flight starts
    flying = True  # false while a student has the controls
    while True:
        if frame.key == RESET_KEY:
            pilot = Circuit(pilot.air)
        if frame.key == HAND_OVER_KEY:
            flying = not flying
            if flying and not frame.on_ground:
                pilot.rescue()
        if not flying:
            frame = link.step()  # the student flies; watch
            continue
        try:
            controls = pilot.command(frame)
            if controls is not None and not all(map(math.isfinite, controls)):
                raise ArithmeticError("controls %r" % (controls,))
        except (ArithmeticError, ValueError) as error:
            return "lost control at frame %d (%s)" % (frame.frame, error)
        if controls is None:
            return None
        aileron, elevator, throttle = controls
        frame = link.step(aileron=aileron, elevator=elevator, throttle=throttle)
        if frame.crashed:
            return "crashed at frame %d" % frame.frame


def main():
    try:
        link = Link.as_autopilot()
        trouble = why_unflyable(link.airplane)
        if trouble is not None:
            trouble = "cannot fly this airplane: " + trouble
        else:
            trouble = fly(link, Circuit(link.airplane))
        link.step(quit=True)
        if trouble is not None:
            print("circuit: " + trouble, file=sys.stderr)
            return 1
        return 0
    except LinkClosed:
        return 0  # the program ended the run (--frames, the window closed, Ctrl+C)


if __name__ == "__main__":
    sys.exit(main())
