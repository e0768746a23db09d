#include "app/run/airplane_text_file.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

FILE* file = nullptr;

void CloseFile() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

bool OpenFile(const char* name) {
  if (name == nullptr) return false;
  file = std::fopen(name, "r");
  if (file == nullptr) return false;
  // A directory opens for reading on Linux but holds no lines: treat it as
  // a file that cannot be opened.
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    CloseFile();
    return false;
  }
  return true;
}

// fgets, counting what it stores: a NUL byte in the file is a character.
int ReadLine(char* buffer, int size) {
  if (file == nullptr || size < 2) return 0;
  int length = 0;
  while (length < size - 1) {
    const int c = std::getc(file);
    if (c == EOF) break;
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length == 0) return 0;
  buffer[length] = '\0';
  return length;
}

}  // namespace

const AirplaneText kAirplaneFiles = {OpenFile, ReadLine, CloseFile};
