// The yardstick of a start-up: a C++ program that does nothing but print a
// line, linked with the libraries a headless run needs (the C++ library,
// zlib, giflib), each used once so that the linker keeps it.
#include <gif_lib.h>
#include <zlib.h>

#include <cstdio>
#include <string>

int main() {
  const std::string line =
      std::string("zlib ") + zlibVersion() + ", giflib " + GifErrorString(D_GIF_ERR_OPEN_FAILED);
  std::puts(line.c_str());
  return 0;
}
