/*
 * Gathers the terminal, clock and signal functions into one system port and adds file checks and
 * thread set-up. The path functions return 0 or an errno value.
 */
#include "host/posix/posix_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/posix/clock.h"
#include "host/posix/cpu_affinity.h"
#include "host/posix/signals.h"
#include "host/posix/stop_signal.h"
#include "host/posix/terminal.h"

namespace {

int DirectoryWriteError(const char* path) { return access(path, W_OK | X_OK) == 0 ? 0 : errno; }
int FileWriteError(const char* path) { return access(path, W_OK) == 0 ? 0 : errno; }

int MakeDirectories(const char* path) {
  std::string partial;
  for (const char* c = path; *c != 0; ++c) {
    partial += *c;
    // Only a finished component is created: "a/b" makes "a", then "a/b".
    if (c[1] != '/' && c[1] != 0) continue;
    if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  // mkdir also gives EEXIST for a plain file, so the result must still prove to be a directory.
  struct stat info;
  if (stat(path, &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

void StartHelperThread() {
  BlockStopSignalsInThisThread();
  // A thread inherits its creator's CPU mask, so one started after the pin must widen its own.
  UnpinThisThread();
}

}  // namespace

const SystemPort kPosixSystem = {
    TerminalReadKey,       TerminalKeyWaiting, MonotonicNanoseconds, SleepUntil,
    InstallSignalHandlers, StopSignal,         SignalExitStatus,     DirectoryWriteError,
    FileWriteError,        MakeDirectories,    StartHelperThread,
};
