/*
 * Keeps the two ports the run layer calls through, each starting at a quiet default. The setters
 * store the pointer, not a copy, so a registered port must outlive its use. As nullptr selects the
 * default, System and Devices can dereference without a check.
 */
#include "app/shared/host_port.h"

#include <cerrno>

namespace {

int NoTerminalKey() { return -1; }
bool NoKeyWaiting() { return false; }
int64_t ClockAtZero() { return 0; }
// Must not wait: the quiet clock stays at 0 and would never reach a later deadline.
void NoSleep(int64_t) {}
void NoStopRequests() {}
int NoStopSignal() { return 0; }
int StatusOfSignal(int signal_number) { return 128 + signal_number; }
int AnyDirectoryWritable(const char*) { return 0; }
int AnyFileWritable(const char*) { return 0; }
int NoDirectories(const char*) { return ENOSYS; }
void NoThreadSignals() {}

// Filled by position in SystemPort's order; two swapped entries of the same type would still
// compile.
const SystemPort kQuietSystem = {NoTerminalKey,  NoKeyWaiting,         ClockAtZero,
                                 NoSleep,        NoStopRequests,       NoStopSignal,
                                 StatusOfSignal, AnyDirectoryWritable, AnyFileWritable,
                                 NoDirectories,  NoThreadSignals};

bool NoDevices(const DeviceMapping*, Error&) { return true; }
void NoDeviceFrame(int32_t) {}
void NoDevicesToClose() {}

const DevicePort kNoDevices = {NoDevices, NoDeviceFrame, NoDevicesToClose};

const SystemPort* system_port = &kQuietSystem;
const DevicePort* device_port = &kNoDevices;

}  // namespace

void SetSystemPort(const SystemPort* port) { system_port = port != nullptr ? port : &kQuietSystem; }
void SetDevicePort(const DevicePort* port) { device_port = port != nullptr ? port : &kNoDevices; }
const SystemPort& System() { return *system_port; }
const DevicePort& Devices() { return *device_port; }
