/*
 * Reads a whole file into a vector in chunks of up to 4096 bytes and reports a failed open or read
 * as one line of text.
 */
#include "app/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadWholeFile(const char* path, const char* what, std::vector<char>& text, char* error,
                   size_t error_size) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::snprintf(error, error_size, "%s: cannot open %s: %s", path, what, std::strerror(errno));
    return false;
  }
  text.clear();
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.insert(text.end(), chunk, chunk + got);
  // A count of 0 from fread means either end of file or an error; only ferror tells them apart,
  // and it needs the stream still open.
  const bool read_failed = std::ferror(file) != 0;
  std::fclose(file);
  if (read_failed) {
    std::snprintf(error, error_size, "%s: cannot read %s", path, what);
    return false;
  }
  return true;
}
