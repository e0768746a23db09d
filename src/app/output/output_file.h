// An output file that remembers its first write error, so a short file is
// never silent: the error is reported with the file's name when it closes.
#pragma once

#include <cstddef>
#include <cstdio>

#include "app/shared/error.h"

// The file's buffer: large enough that a frame's trace line or recording
// never takes more than one write, and most frames none.
constexpr size_t kOutputBufferBytes = 64 * 1024;

struct OutputFile {
  FILE* file = nullptr;
  const char* name = nullptr;
  int error_number = 0;  // first errno seen; 0 while all went well
  // Bytes waiting in the buffer.  Writers may format straight into it
  // (OutputFileSpace), so the stream keeps no buffer of its own and is
  // handed the bytes a full buffer at a time; nothing is allocated.
  size_t used = 0;
  char buffer[kOutputBufferBytes];
};

// Opens (truncates) name for writing; false with "cannot write 'NAME':
// REASON" in error when it cannot.
bool OutputFileOpen(OutputFile& out, const char* name, Error& error);
// Takes over a stream opened for writing; name is the file errors are
// reported under.
void OutputFileAdopt(OutputFile& out, FILE* file, const char* name);
bool OutputFileIsOpen(const OutputFile& out);
void OutputFileWrite(OutputFile& out, const void* data, size_t size);
// Room for up to size bytes (at most kOutputBufferBytes) after those
// waiting, made by writing them out when needed: the caller puts its bytes
// there and hands over how many it wrote with OutputFileCommit.
char* OutputFileSpace(OutputFile& out, size_t size);
void OutputFileCommit(OutputFile& out, size_t size);
// Hands the waiting bytes to the system now (for a reader while the run
// goes on).
void OutputFileFlush(OutputFile& out);
// Closes the file; false with "error writing 'NAME': REASON" in error when
// any write failed.
bool OutputFileClose(OutputFile& out, Error& error);
