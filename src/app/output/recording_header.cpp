/*
 * Writes the comment lines that open a recording, reads the airplane line back and lists the
 * values in which two airplanes differ. Values travel as the bits of doubles and are written in
 * hexadecimal, so no rounding enters the comparison. Writing, parsing and comparing share one
 * table of names, whose order is also the order of the values in AirplaneBits.
 */
#include "app/output/recording_header.h"

#include <cstdio>
#include <cstring>

#include "numeric/hexfloat.h"
#include "numeric/number_text.h"
#include "sim/control/state.h"

namespace {

// The names the autopilot's hello line gives the values too.
const char* const kValueNames[kAirplaneValueCount] = {"thrust",  "drag",     "lift", "gravity",
                                                      "aileron", "elevator", "zoom"};
constexpr char kAirplaneLineStart[] = "# airplane";

// Appends text to out at length, as far as it fits.
void Append(char* out, size_t size, int& length, const char* text) {
  const int written = std::snprintf(out + length, size - static_cast<size_t>(length), "%s", text);
  length = written < 0 ? length : length + written;
  // snprintf returns the length the whole text would need, so a cut text is pulled back to the
  // final NUL. With size 10, length 8 and "abcd", length becomes 12, then 9; later calls then add
  // nothing. size must be at least 1.
  if (static_cast<size_t>(length) >= size) length = static_cast<int>(size) - 1;
}

void AppendHex(char* out, size_t size, int& length, uint64_t bits) {
  char hex[32];
  FormatHexDouble(bits, hex);
  Append(out, size, length, hex);
}

// The next word of [c, end) after one blank: [word, c) on return.
bool NextWord(const char*& c, const char* end, const char*& word) {
  if (c == end || *c != ' ') return false;
  // From " thrust 0x1p+0", word points at the "t" and c stops at the second blank, ready for the
  // next call. Two blanks in a row give an empty word and false.
  word = ++c;
  while (c != end && *c != ' ') ++c;
  return c != word;
}

}  // namespace

AirplaneBits CurrentAirplane() {
  // The order must match kValueNames, since the index alone ties a value to its name.
  return AirplaneBits{
      {fA.ToBits(), fB.ToBits(), fC.ToBits(), fD.ToBits(), fE.ToBits(), fF.ToBits(), fG.ToBits()}};
}

int FormatRecordingHeader(const char* program, const AirplaneBits& airplane, char* out,
                          size_t size) {
  int length = 0;
  Append(out, size, length, "# recorded by ");
  Append(out, size, length, program);
  Append(out, size, length, " " WINGSIM_VERSION "\n");
  Append(out, size, length, kAirplaneLineStart);
  for (int k = 0; k < kAirplaneValueCount; ++k) {
    Append(out, size, length, " ");
    Append(out, size, length, kValueNames[k]);
    Append(out, size, length, " ");
    AppendHex(out, size, length, airplane.values[k]);
  }
  Append(out, size, length, "\n");
  return length;
}

bool ParseAirplaneLine(const char* begin, const char* end, AirplaneBits& airplane) {
  if (end != begin && end[-1] == '\r') --end;
  const size_t start_length = sizeof kAirplaneLineStart - 1;
  if (static_cast<size_t>(end - begin) < start_length ||
      std::memcmp(begin, kAirplaneLineStart, start_length) != 0)
    return false;
  const char* c = begin + start_length;
  // Values are gathered here first, so airplane is left untouched when a later word turns out
  // malformed.
  AirplaneBits read{};
  for (int k = 0; k < kAirplaneValueCount; ++k) {
    const char* name = nullptr;
    const char* value = nullptr;
    // The length is compared before the bytes, so neither "thru" nor "thrusts" passes for
    // "thrust". A known name out of its order fails too.
    if (!NextWord(c, end, name) || static_cast<size_t>(c - name) != std::strlen(kValueNames[k]) ||
        std::memcmp(name, kValueNames[k], static_cast<size_t>(c - name)) != 0)
      return false;
    if (!NextWord(c, end, value) || ReadNumberText(value, c, read.values[k]) != NumberText::kOk)
      return false;
  }
  // Anything after the seventh value, even one blank, makes the line a plain comment.
  if (c != end) return false;
  airplane = read;
  return true;
}

int DescribeAirplaneDifference(const AirplaneBits& recorded, const AirplaneBits& here, char* out,
                               size_t size) {
  int length = 0;
  // Leaves an empty string when no value differs.
  out[0] = '\0';
  for (int k = 0; k < kAirplaneValueCount; ++k) {
    // Bits are compared, not numbers, so 0.0 and -0.0 count as different.
    if (recorded.values[k] == here.values[k]) continue;
    if (length > 0) Append(out, size, length, ", ");
    Append(out, size, length, kValueNames[k]);
    Append(out, size, length, " ");
    AppendHex(out, size, length, recorded.values[k]);
    Append(out, size, length, " here ");
    AppendHex(out, size, length, here.values[k]);
  }
  return length;
}
