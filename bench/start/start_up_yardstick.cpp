// The yardstick of a start-up: a C++ program that does nothing but print a
// line, linked with the libraries a headless run needs (the C++ library,
// libdeflate, giflib), each used once so that the linker keeps it.
#include <gif_lib.h>
#include <libdeflate.h>

#include <cstdio>
#include <string>

int main() {
  const std::string line = "crc32 " + std::to_string(libdeflate_crc32(0, "wingsim", 7)) +
                           ", giflib " + GifErrorString(D_GIF_ERR_OPEN_FAILED);
  std::puts(line.c_str());
  return 0;
}
