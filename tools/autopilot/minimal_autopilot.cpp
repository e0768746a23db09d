// The smallest useful autopilot: for every line the program sends (the
// hello line, then one trace line per frame) it answers with the same
// command, full throttle and the stick a little back.  Used to measure what
// the link itself costs per frame.
#include <unistd.h>

#include <cstring>

namespace {

constexpr char kCommand[] = "throttle 0x1p+0 elevator -0x1.999999999999ap-3\n";

bool WriteAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t count = write(STDOUT_FILENO, data, size);
    if (count <= 0) return false;
    data += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

int main() {
  static char buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) return 0;  // the program ended the run
    // One command per line received; a read may hold part of a line or
    // several lines.
    for (const char* c = buffer;
         (c = static_cast<const char*>(std::memchr(c, '\n', buffer + count - c))) != nullptr; ++c) {
      if (!WriteAll(kCommand, sizeof kCommand - 1)) return 0;
    }
  }
}
