// A display that goes away in flight (the X server ends, its connection is
// cut): the run still closes its files, so they hold every finished frame.
#pragma once

// Called once the window is open; does nothing unless SDL talks to an X
// server.
void WatchForLostDisplay();
// True once the display was lost: nothing may be sent to it any more.
bool DisplayLost();
