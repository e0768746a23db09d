#include "host/posix/autopilot_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "host/posix/cpu_affinity.h"
#include "host/posix/stop_signal.h"

extern char** environ;

namespace {

bool share_one_cpu = false;
pid_t child = -1;  // the shell, leader of the child's process group
bool reaped = false;
int end_status = -1;
int to_child = -1;    // the child's standard input
int from_child = -1;  // the child's standard output

// A wait for the child's output looks this often whether the child ended
// (something it started may hold the output open) or a stop signal came.
constexpr int kPollSliceMs = 100;
// After its input closes, the child may end by itself before it is told
// to; after SIGTERM, its group has as long again before SIGKILL.
constexpr int kGraceMs = 500;
constexpr int kReapStepMs = 5;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The child gets the default signal actions and an empty mask whatever the
// program set, and a process group of its own: Ctrl+C at the terminal
// reaches the program, which then ends the child (and anything it started).
bool Spawn(const char* command, int child_input, int child_output, Error& error) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&files, child_input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, child_output, STDOUT_FILENO);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  const int kDefaultActions[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP};
  for (int s : kDefaultActions) sigaddset(&signals, s);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  char shell[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {shell, dash_c, const_cast<char*>(command), nullptr};
  const int result = posix_spawn(&child, shell, &files, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (result == 0) return true;
  child = -1;
  return FailErrno(error, result, "/bin/sh");
}

bool Open(const char* command, Error& error) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return FailErrno(error, errno, "pipe");
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return FailErrno(error, errno, "pipe");
  }
  if (share_one_cpu) PinToThisCpu();
  const bool spawned = Spawn(command, input[0], output[1], error);
  close(input[0]);
  close(output[1]);
  to_child = input[1];
  from_child = output[0];
  // Non-blocking, so a child that stops reading cannot hold the program.
  fcntl(to_child, F_SETFL, fcntl(to_child, F_GETFL) | O_NONBLOCK);
  if (!spawned) {
    CloseFd(to_child);
    CloseFd(from_child);
  }
  return spawned;
}

// Waits up to ms for the child to end; true when it has been reaped.
bool Reaped(int ms) {
  for (int waited = 0; !reaped; waited += kReapStepMs) {
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    if (result == child) {
      end_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      reaped = true;
    } else if (result < 0 && errno != EINTR) {
      reaped = true;
    } else if (waited >= ms) {
      return false;
    } else {
      usleep(kReapStepMs * 1000);
    }
  }
  return true;
}

// The child ended and left nothing to read, though something it started
// (a command run in the background) may still hold its output open.
bool EndedWithNothingToRead() {
  struct pollfd in = {from_child, POLLIN, 0};
  return Reaped(0) && poll(&in, 1, 0) == 0;
}

// Without a timeout, as long as the child runs.
long Read(char* buffer, size_t size, int timeout_ms) {
  for (;;) {
    struct pollfd in = {from_child, POLLIN, 0};
    const int ready = poll(&in, 1, timeout_ms < 0 ? kPollSliceMs : timeout_ms);
    if (ready > 0) {
      const ssize_t count = read(from_child, buffer, size);
      if (count >= 0) return static_cast<long>(count);
      if (errno != EINTR) return -1;
    } else if (ready < 0 && errno != EINTR) {
      return -1;
    }
    if (StopSignal() != 0) return kAutopilotStopped;
    if (ready == 0 && EndedWithNothingToRead()) return 0;
    if (ready == 0 && timeout_ms >= 0) return kAutopilotReadTimedOut;
  }
}

long Write(const char* data, size_t size, int timeout_ms) {
  for (;;) {
    const ssize_t count = write(to_child, data, size);
    if (count >= 0) return static_cast<long>(count);
    if (errno != EAGAIN && errno != EINTR) return -1;  // EPIPE: input closed
    if (StopSignal() != 0) return kAutopilotStopped;
    if (errno == EINTR) continue;
    struct pollfd out = {to_child, POLLOUT, 0};
    if (poll(&out, 1, timeout_ms) == 0) return 0;
    if (StopSignal() != 0) return kAutopilotStopped;
  }
}

int EndStatus(int wait_ms) { return child >= 0 && Reaped(wait_ms) ? end_status : -1; }

// True once no process is left in the child's group, waiting up to ms.
bool GroupGone(int ms) {
  for (int waited = 0;; waited += kReapStepMs) {
    Reaped(0);  // a zombie leader still counts as in the group
    if (kill(-child, 0) != 0 && errno == ESRCH) return true;
    if (waited >= ms) return false;
    usleep(kReapStepMs * 1000);
  }
}

void Close() {
  CloseFd(to_child);
  CloseFd(from_child);
  if (child < 0) return;
  Reaped(kGraceMs);
  // Also whatever the child started and left behind in its group, whether
  // or not the child itself has ended.
  kill(-child, SIGTERM);
  if (!GroupGone(kGraceMs)) {
    kill(-child, SIGKILL);
    GroupGone(kGraceMs);
  }
  while (!reaped && waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  child = -1;
  reaped = false;
  end_status = -1;
}

}  // namespace

void AutopilotShareOneCpu(bool share) { share_one_cpu = share; }

const AutopilotPort kPosixAutopilotPort = {Open, Read, Write, EndStatus, Close};
