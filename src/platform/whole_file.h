// Reading a small text file whole, for the files the program parses at
// start-up (input scripts, controls files).
#pragma once

#include <cstddef>
#include <vector>

// Reads the file at path into text.  On failure, error holds one line such
// as "PATH: cannot open input file: REASON", with what naming the kind of file.
bool ReadWholeFile(const char* path, const char* what, std::vector<char>& text, char* error,
                   size_t error_size);
