// The airplane file's text, line by line, as the parameter reader needs it.
// A port: the run layer reads a real file; tests and fuzzers can hand in
// text from memory.  One file at a time.
#pragma once

struct AirplaneText {
  // False when the file cannot be opened for reading (missing, a
  // directory, no permission).
  bool (*open)(const char* name);
  // Like fgets: at most size - 1 characters, up to and including a line
  // feed, NUL-terminated.  Returns how many characters were stored (a NUL
  // byte of the file counts as one), 0 at end of file (buffer untouched)
  // or on error.
  int (*read_line)(char* buffer, int size);
  void (*close)();
};

// nullptr: no files (every open fails).
void SetAirplaneText(const AirplaneText* text);

bool TextFileOpen(const char* name);
int TextFileReadLine(char* buffer, int size);
void TextFileClose();
