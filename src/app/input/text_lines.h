// The program's own text files (input scripts, controls files), read a line
// at a time: a file of any length is read in bounded memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "app/shared/error.h"

// The longest line these files may have, its line feed not counted.  A
// longer one is an error, so that a file such as /dev/zero cannot fill the
// memory.
constexpr size_t kMaxTextLineLength = size_t{1} << 20;

enum class TextLine { kLine, kEnd, kError };

class TextLines {
 public:
  TextLines() = default;
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  ~TextLines() { Close(); }

  // what names the kind of file in errors ("PATH: cannot open input file:
  // REASON").  False with the error when the file cannot be opened.
  bool Open(const char* path, const char* what, Error& error);
  // Reads from a copy of text instead of a file (tests, fuzzing).
  bool OpenText(const char* name, const char* what, const char* text, size_t length, Error& error);
  bool IsOpen() const { return file_ != nullptr; }
  // The next line, its line feed excluded, in [begin, end) until the next
  // call.  kError: a line too long ("NAME:LINE: line too long") or a read
  // error, with the message in error.
  TextLine Next(const char*& begin, const char*& end, Error& error);
  // The number of the line Next returned last (from 1).
  int LineNumber() const { return line_number_; }
  const char* Name() const { return name_.c_str(); }
  // Back to the first line; false when the file cannot be read again (a
  // pipe).
  bool Rewind();
  void Close();

 private:
  bool Start(const char* name, const char* what, Error& error);

  std::FILE* file_ = nullptr;
  std::string name_;
  std::string what_;
  std::string text_;  // OpenText's copy
  std::unique_ptr<char[]> line_;
  // The stream's buffer, given at open: the C library would otherwise
  // allocate one at the first read, which may be in the frame loop.
  std::unique_ptr<char[]> stream_buffer_;
  int line_number_ = 0;
};
