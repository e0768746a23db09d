// Reading one text file line by line, as the airplane file reader needs it.
// One file at a time.
#pragma once

// False when the file cannot be opened for reading (missing, a directory,
// no permission).
bool TextFileOpen(const char* name);
// Like fgets: at most size - 1 characters, up to and including a line feed,
// NUL-terminated.  False at end of file (buffer untouched) or on error.
bool TextFileReadLine(char* buffer, int size);
void TextFileClose();
