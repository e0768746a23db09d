// An output file that remembers its first write error, so a short file is
// never silent: the error is reported with the file's name when it closes.
#pragma once

#include <cstddef>
#include <cstdio>

// The stream's buffer: large enough that a frame's trace line or
// recording never takes more than one write, and most frames none.
constexpr size_t kOutputBufferBytes = 64 * 1024;

struct OutputFile {
  FILE* file = nullptr;
  const char* name = nullptr;
  int error_number = 0;  // first errno seen; 0 while all went well
  // The stream's buffer, given at open: the C library would otherwise
  // allocate one at the first write, in the middle of the frame loop.
  char buffer[kOutputBufferBytes];
};

// Opens (truncates) name for writing; reports and returns false on failure.
bool OutputFileOpen(OutputFile& out, const char* name);
// Takes over a stream opened for writing (giving it the buffer); name is
// the file errors are reported under.
void OutputFileAdopt(OutputFile& out, FILE* file, const char* name);
bool OutputFileIsOpen(const OutputFile& out);
void OutputFileWrite(OutputFile& out, const void* data, size_t size);
void OutputFileFlush(OutputFile& out);
// Closes the file; reports and returns false when any write failed.
bool OutputFileClose(OutputFile& out);
