#pragma once

// Reads fA .. fG from the airplane file; asks to fly the default airplane
// when the file cannot be opened, and ends the program when that is declined.
void ReadParams(const char* name);
