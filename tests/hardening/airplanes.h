// Airplane files for the long runs: the default airplane and ones whose
// parameters are zero, negative, huge or exactly at a boundary.
#pragma once

struct AirplaneCase {
  const char* name;
  const char* text;  // the seven lines of the file
};

inline constexpr AirplaneCase kAirplanes[] = {
    {"default", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n"},
    {"drag_one", "0.005\n1\n0.001\n0.01\n0.2\n0.1\n256\n"},
    {"zoom_zero", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n0\n"},
    {"zoom_huge", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n1e300\n"},
    {"gravity_negative", "0.005\n0.01\n0.001\n-0.01\n0.2\n0.1\n256\n"},
    {"all_zero", "0\n0\n0\n0\n0\n0\n0\n"},
    {"all_huge", "1e300\n1e300\n1e300\n1e300\n1e300\n1e300\n1e300\n"},
    {"all_negative_huge", "-1e300\n-1e300\n-1e300\n-1e300\n-1e300\n-1e300\n-1e300\n"},
    {"powerful_no_drag", "10\n0\n0.5\n0.01\n50\n20\n256\n"},
    {"tiny", "5e-324\n5e-324\n5e-324\n5e-324\n5e-324\n5e-324\n5e-324\n"},
};
