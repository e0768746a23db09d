// The console as the simulation sees it: a keyboard queue and a text output.
// Before graphics is on, the keyboard is the terminal (or standard input);
// afterwards it is the window's keys, or the input script when headless.
#pragma once

// True when a key is waiting; never waits.
bool kbhit();
// Takes one key code (0..255) from the queue, waiting for one when the queue
// is empty.  Keys without a character arrive as 0 and then a scan code.
int getch();
// Writes text to standard output and flushes it.
void ConsoleWrite(const char* text);
// Ends the program: closes the window, restores the terminal, flushes and
// closes the output files, exits with status.
[[noreturn]] void EndProgram(int status);
// Writes text to standard error (error messages).
void ConsoleWriteError(const char* text);
