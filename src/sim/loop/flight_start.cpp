#include "sim/loop/flight_start.h"

#include "sim/control/state.h"
#include "sim/display/device/device_state.h"

namespace {

// Every global of the simulation state, as members of the same names.
struct SimulationState {
#define WINGSIM_STATE_MEMBER(type, name, initial) StateGlobalType<type> name;
  WINGSIM_STATE_GLOBALS(WINGSIM_STATE_MEMBER)
#undef WINGSIM_STATE_MEMBER
};

SimulationState saved;
DeviceState saved_device;

template <typename T>
void Copy(T& to, const T& from) {
  to = from;
}

template <typename T, int N>
void Copy(T (&to)[N], const T (&from)[N]) {
  for (int k = 0; k < N; ++k) to[k] = from[k];
}

// Calls visit(kept, global) for every global: the list both directions
// are made from is the one the globals are declared from.
template <typename Visit>
void EachGlobal(Visit visit) {
#define WINGSIM_VISIT_STATE_GLOBAL(type, name, initial) visit(saved.name, name);
  WINGSIM_STATE_GLOBALS(WINGSIM_VISIT_STATE_GLOBAL)
#undef WINGSIM_VISIT_STATE_GLOBAL
}

}  // namespace

void SaveFlightStart() {
  EachGlobal([](auto& kept, auto& global) { Copy(kept, global); });
  saved_device = Device();
}

void RestoreFlightStart() {
  EachGlobal([](auto& kept, auto& global) { Copy(global, kept); });
  Device() = saved_device;
}
