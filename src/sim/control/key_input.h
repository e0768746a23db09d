// The keyboard as the simulation sees it: a queue of key codes.  A port:
// the run layer decides where keys come from (the terminal before graphics
// is on, the window, an input script).
#pragma once

struct KeyInput {
  bool (*key_waiting)();  // never waits
  // One key code (0..255), waiting for one when none is queued; -1 when no
  // key will come: end of input, the window closed, a stop signal.  The run
  // layer remembers why.
  int (*read_key)();
};

// nullptr: no keyboard (nothing waiting, every read ends).
void SetKeyInput(const KeyInput* input);

// True when a key is waiting; never waits.
bool kbhit();
// Takes one key code (0..255) from the queue, waiting for one when the
// queue is empty; -1 when the input has ended.  Keys without a character
// arrive as 0 and then a scan code.
int getch();
