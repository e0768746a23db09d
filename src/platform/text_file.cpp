#include "platform/text_file.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

FILE* file = nullptr;

}  // namespace

bool TextFileOpen(const char* name) {
  if (name == nullptr) return false;
  file = std::fopen(name, "r");
  if (file == nullptr) return false;
  // A directory opens for reading on Linux but holds no lines: treat it as
  // a file that cannot be opened.
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    TextFileClose();
    return false;
  }
  return true;
}

bool TextFileReadLine(char* buffer, int size) {
  return file != nullptr && std::fgets(buffer, size, file) != nullptr;
}

void TextFileClose() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}
