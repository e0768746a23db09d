#include "app/airplane_text_file.h"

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

bool ReadLine(char* buffer, int size) {
  return file != nullptr && std::fgets(buffer, size, file) != nullptr;
}

}  // namespace

const AirplaneText kAirplaneFiles = {OpenFile, ReadLine, CloseFile};
