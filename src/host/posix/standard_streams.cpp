#include "host/posix/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

bool ReserveStandardStreams() {
  bool output_closed = false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    if (fd == STDOUT_FILENO) output_closed = true;
    // open returns the lowest free number, which is fd itself here.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
  return output_closed;
}
