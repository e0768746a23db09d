// The system port on a POSIX machine: the terminal, the monotonic clock
// and the stop signals (SIGINT, SIGTERM, SIGHUP).
#pragma once

#include "app/shared/host_port.h"

extern const SystemPort kPosixSystem;
