// The lines a recording starts with: comments, which every reader of input
// scripts skips, naming the program that flew it, its version and the
// airplane's seven values in exact hexadecimal notation.  Replaying the
// recording with another airplane gives another flight; with these lines
// the replay can say so.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kAirplaneValueCount = 7;

// The seven airplane values' bits, in the airplane file's order: thrust,
// drag, lift, gravity, aileron, elevator, zoom.
struct AirplaneBits {
  uint64_t values[kAirplaneValueCount];
};

// The airplane being flown: the values as the airplane file set them.
AirplaneBits CurrentAirplane();

// "# recorded by PROGRAM VERSION\n# airplane thrust 0x... zoom 0x...\n"
// into out; returns the length (out needs 512 bytes).
int FormatRecordingHeader(const char* program, const AirplaneBits& airplane, char* out,
                          size_t size);

// True when [begin, end) is the header's airplane line (without its line
// feed; a carriage return before it is allowed): airplane then holds its
// values.  Any other line, a malformed one too, is only a comment.
bool ParseAirplaneLine(const char* begin, const char* end, AirplaneBits& airplane);

// The values that differ, as "thrust 0x... here 0x..., zoom 0x... here
// 0x..."; returns the length, 0 when the two airplanes are the same.
int DescribeAirplaneDifference(const AirplaneBits& recorded, const AirplaneBits& here, char* out,
                               size_t size);
