#include "host/posix/posix_system.h"

#include <unistd.h>

#include <cerrno>

#include "host/posix/clock.h"
#include "host/posix/signals.h"
#include "host/posix/terminal.h"

namespace {

int DirectoryWriteError(const char* path) { return access(path, W_OK | X_OK) == 0 ? 0 : errno; }
int FileWriteError(const char* path) { return access(path, W_OK) == 0 ? 0 : errno; }

}  // namespace

const SystemPort kPosixSystem = {
    TerminalReadKey,  TerminalKeyWaiting,    MonotonicNanoseconds,
    SleepUntil,       InstallSignalHandlers, StopSignal,
    SignalExitStatus, DirectoryWriteError,   FileWriteError,
};
