// The lockstep link on one CPU: the program and its autopilot take turns,
// so on one CPU each hands over to the other without a wake-up on another
// CPU.  Helper threads keep every CPU.
#pragma once

// Pins the calling thread (the frame thread) to the CPU it runs on now;
// what it starts afterwards, the autopilot, inherits the pin.  Nothing
// when the system refuses.
void PinToThisCpu();
// Gives the calling thread every CPU the program had before the pin.
void UnpinThisThread();
