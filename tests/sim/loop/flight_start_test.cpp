#include "sim/loop/flight_start.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "sim/control/state.h"

namespace {

// Every global as bytes, by name, from the same list the globals come from.
struct Global {
  const char* name;
  void* address;
  size_t size;
};

#define WINGSIM_GLOBAL_ROW(type, name, initial) \
  static_assert(std::is_trivially_copyable_v<decltype(name)>);
WINGSIM_STATE_GLOBALS(WINGSIM_GLOBAL_ROW)
#undef WINGSIM_GLOBAL_ROW

#define WINGSIM_GLOBAL_ROW(type, name, initial) Global{#name, &name, sizeof name},
const Global kGlobals[] = {WINGSIM_STATE_GLOBALS(WINGSIM_GLOBAL_ROW)};
#undef WINGSIM_GLOBAL_ROW

// A pattern of its own for global number g: no zero byte, and no two
// globals (nor two bytes of one) alike in the same place, so a global
// restored from another's copy, or only in part, shows.
std::vector<uint8_t> Pattern(size_t g, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t j = 0; j < size; ++j) bytes[j] = static_cast<uint8_t>(1 + (g * 37 + j * 11) % 255);
  return bytes;
}

template <typename T, typename Initial>
bool HasInitialValue(const T& global, const Initial& initial) {
  const T expected = static_cast<T>(initial);
  return std::memcmp(&global, &expected, sizeof global) == 0;
}

template <typename T, size_t N, typename Initial>
bool HasInitialValue(const T (&global)[N], const Initial& initial) {
  for (const T& element : global)
    if (!HasInitialValue(element, initial)) return false;
  return true;
}

TEST(FlightStart, KeepsEveryGlobalAndTheResetClearsEach) {
  for (size_t g = 0; g < std::size(kGlobals); ++g)
    std::memcpy(kGlobals[g].address, Pattern(g, kGlobals[g].size).data(), kGlobals[g].size);
  SaveFlightStart();

  ResetState();
#define WINGSIM_EXPECT_INITIAL(type, name, initial) \
  EXPECT_TRUE(HasInitialValue(name, initial)) << #name " after the reset";
  WINGSIM_STATE_GLOBALS(WINGSIM_EXPECT_INITIAL)
#undef WINGSIM_EXPECT_INITIAL

  RestoreFlightStart();
  for (size_t g = 0; g < std::size(kGlobals); ++g) {
    EXPECT_EQ(
        std::memcmp(kGlobals[g].address, Pattern(g, kGlobals[g].size).data(), kGlobals[g].size), 0)
        << kGlobals[g].name << " after the restore";
  }
  ResetState();
}

}  // namespace
