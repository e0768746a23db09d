// One key from the terminal without echo, for the question asked before
// graphics is on.  When standard input is not a terminal, one byte is read.
#pragma once

// The key's byte, or -1 at end of input.
int TerminalReadKey();
// True when a byte is waiting on standard input; never waits.
bool TerminalKeyWaiting();
// True while TerminalReadKey is blocked.
bool TerminalIsWaiting();
// Puts the terminal's mode back if it was changed; safe in a signal handler.
void TerminalRestoreFromSignal();
