// Reading a small text file whole, for the files the program parses at
// start-up (input scripts, controls files).
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

// Reads the file at path into text.  On failure, error holds one line such
// as "PATH: cannot open input file: REASON", with what naming the kind of file.
bool ReadWholeFile(const char* path, const char* what, std::vector<char>& text, char* error,
                   size_t error_size);

// Calls on_line(begin, end) for each line of text, the line feed excluded;
// stops and returns false as soon as on_line does.
template <typename OnLine>
bool ForEachLine(const char* text, size_t length, OnLine on_line) {
  const char* end = text + length;
  for (const char* c = text; c < end;) {
    const char* line_end = static_cast<const char*>(std::memchr(c, '\n', end - c));
    if (line_end == nullptr) line_end = end;
    if (!on_line(c, line_end)) return false;
    c = line_end + 1;
  }
  return true;
}
