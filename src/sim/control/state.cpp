#include "sim/control/state.h"

#define WINGSIM_DEFINE_STATE_GLOBAL(type, name, initial) StateGlobalType<type> name;
WINGSIM_STATE_GLOBALS(WINGSIM_DEFINE_STATE_GLOBAL)
#undef WINGSIM_DEFINE_STATE_GLOBAL

namespace {

// The default airplane; a static initialiser so the values are in place
// before main runs, as plain initialised globals would be.
struct InitialValues {
  InitialValues() { ResetState(); }
} initial_values;

template <typename T, typename Initial>
void Reset(T& global, const Initial& initial) {
  global = static_cast<T>(initial);
}

template <typename T, int N, typename Initial>
void Reset(T (&global)[N], const Initial& initial) {
  for (T& element : global) element = static_cast<T>(initial);
}

}  // namespace

void ResetState() {
#define WINGSIM_RESET_STATE_GLOBAL(type, name, initial) Reset(name, initial);
  WINGSIM_STATE_GLOBALS(WINGSIM_RESET_STATE_GLOBAL)
#undef WINGSIM_RESET_STATE_GLOBAL
}
