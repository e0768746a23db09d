#include "app/output/trace_writer.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "app/output/output_file.h"
#include "numeric/decimal_int.h"
#include "numeric/hexfloat.h"
#include "sim/control/state.h"

namespace {

static_assert(kTraceLineMax <= kOutputBufferBytes, "a frame's line must take one write at most");

OutputFile out;

// The text last written for one value of the line, with the value's bits:
// most values are the same as in the frame before (the controls, often the
// attitude and the points of a still picture), and copying their text is
// far cheaper than writing it again.  The text always belongs to the bits
// it is stored with, so the line is right after any change of state, from
// the first frame on, whoever asks for it.  Each text is copied with one
// fixed-size copy of kCopyBytes, which the line's buffer has room for.
template <typename Bits, int kCopyBytes>
struct RememberedText {
  Bits bits = 0;
  int length = 0;
  char text[kCopyBytes + 8] = {};
  static constexpr int kCopy = kCopyBytes;
};

// A floating value in quotes ("0x1.cp+1", at most 26 characters); keyed by
// the bits of the double, or of the float a value is widened from.
using RememberedHex = RememberedText<uint64_t, 32>;
// A point, "[x,y]" (at most "[-32768,-32768]").
using RememberedPoint = RememberedText<uint32_t, 16>;
// The frame number (at most "-2147483648").
using RememberedFrame = RememberedText<int32_t, 16>;

// The globals in the line, in the line's order, after the frame number and
// the key; each is written under its own name.
// clang-format off
#define WINGSIM_TRACED_GLOBALS(X)                                            \
  X(fStickXPos) X(fStickYPos) X(fEnginePower) X(fB) X(fG) X(bCrash) X(bQuit) \
  X(pAirplanePosition) X(vSpeedVector) X(aFlyer)                             \
  X(iHorizon) X(bAftVisible) X(bBottomVisible) X(iGraphPage)                 \
  X(iAirplane) X(iShadow) X(xBox)
// clang-format on

// What a value of type T takes in the line: its floating values (each one
// remembered hex text), its screen points (each one remembered point) and
// the most bytes its writing can reach past where it starts, the fixed-size
// copies included.
template <typename T>
struct TracedValue;
template <>
struct TracedValue<F64> {
  static constexpr int kHex = 1, kPoints = 0, kReach = 32;  // RememberedHex::kCopy
};
template <>
struct TracedValue<int16_t> {
  static constexpr int kHex = 0, kPoints = 0, kReach = 12;  // "-2147483648" and a NUL
};
template <>
struct TracedValue<Vector3> {
  static constexpr int kHex = 3, kPoints = 0, kReach = 3 + 3 * TracedValue<F64>::kReach;
};
template <>
struct TracedValue<ScreenPoint> {
  static constexpr int kHex = 0, kPoints = 1, kReach = 16;  // RememberedPoint::kCopy
};
// "[" a, b, ... "]"
template <typename T, size_t N>
struct TracedValue<T[N]> {
  static constexpr int kHex = N * TracedValue<T>::kHex, kPoints = N * TracedValue<T>::kPoints,
                       kReach = 1 + N * (TracedValue<T>::kReach + 1);
};

// Slots in the order of the line.
#define WINGSIM_TRACED_HEX(name) +TracedValue<decltype(name)>::kHex
#define WINGSIM_TRACED_POINTS(name) +TracedValue<decltype(name)>::kPoints
constexpr int kHexValues = 0 WINGSIM_TRACED_GLOBALS(WINGSIM_TRACED_HEX);
constexpr int kPoints = 0 WINGSIM_TRACED_GLOBALS(WINGSIM_TRACED_POINTS);
#undef WINGSIM_TRACED_HEX
#undef WINGSIM_TRACED_POINTS

// The longest line the writer can make, with the reach of its last copy:
// the frame and the key (one remembered frame text and an int), each
// global's ,"name": and value, the closing brace and line feed.
#define WINGSIM_TRACED_REACH(name) +(sizeof(#name) + 3) + TracedValue<decltype(name)>::kReach
constexpr size_t kLongestLine = sizeof("{\"frame\":") + 16 + sizeof(",\"key\":") + 12 +
                                sizeof("}\n") WINGSIM_TRACED_GLOBALS(WINGSIM_TRACED_REACH);
#undef WINGSIM_TRACED_REACH
static_assert(kLongestLine <= kTraceLineMax, "the line's buffer must hold the longest line");

// Starts as the texts of zero, "0x0p+0" and "[0,0]".
struct RememberedLine {
  RememberedHex hex[kHexValues];
  RememberedPoint points[kPoints];
  RememberedFrame frame;
  RememberedLine() {
    Remember(frame, 0);
    for (RememberedHex& value : hex) Remember(value, 0);
    for (RememberedPoint& point : points) Remember(point, ScreenPoint{0, 0});
  }

  [[gnu::noinline]] static void Remember(RememberedHex& value, uint64_t double_bits) {
    Quote(value, double_bits, FormatHexDouble(double_bits, value.text + 1));
  }
  [[gnu::noinline]] static void RememberFloat(RememberedHex& value, uint32_t float_bits) {
    Quote(value, float_bits, FormatHexFloat(float_bits, value.text + 1));
  }
  // The hex text of `length` characters is in place after the opening quote.
  static void Quote(RememberedHex& value, uint64_t bits, int length) {
    value.bits = bits;
    value.text[0] = '"';
    value.text[1 + length] = '"';
    value.length = length + 2;
  }
  [[gnu::noinline]] static void Remember(RememberedFrame& value, int32_t frame) {
    value.bits = frame;
    value.length = FormatDecimalIntInline(frame, value.text);
  }
  // The next frame's number, nine times in ten, differs from the last one
  // in its last digit alone.
  static void Count(RememberedFrame& value, int32_t frame) {
    char& last = value.text[value.length - 1];
    if (value.bits >= 0 && int64_t{value.bits} + 1 == frame && last != '9') {
      ++last;
      value.bits = frame;
    } else {
      Remember(value, frame);
    }
  }
  // Points on the screen, both coordinates 0 ... 999, are nearly all: two
  // table copies with no sign and no call.
  [[gnu::noinline]] static void Remember(RememberedPoint& value, ScreenPoint point) {
    const auto& numbers = kDecimalShortNumbers.text;
    if (point.x < 0 || point.x >= DecimalShortNumbers::kLimit || point.y < 0 ||
        point.y >= DecimalShortNumbers::kLimit) {
      return RememberAnyPoint(value, point);
    }
    value.bits = PointBits(point);
    char* text = value.text;
    text[0] = '[';
    std::memcpy(text + 1, numbers[point.x], 4);
    int n = 1 + numbers[point.x][3];
    text[n++] = ',';
    std::memcpy(text + n, numbers[point.y], 4);
    n += numbers[point.y][3];
    text[n++] = ']';
    value.length = n;
  }
  [[gnu::noinline]] static void RememberAnyPoint(RememberedPoint& value, ScreenPoint point) {
    value.bits = PointBits(point);
    char* text = value.text;
    *text++ = '[';
    text += FormatDecimalIntInline(point.x, text);
    *text++ = ',';
    text += FormatDecimalIntInline(point.y, text);
    *text++ = ']';
    value.length = static_cast<int>(text - value.text);
  }
  static uint32_t PointBits(ScreenPoint point) {
    uint32_t bits;
    std::memcpy(&bits, &point, sizeof bits);
    return bits;
  }
};
static_assert(sizeof(ScreenPoint) == sizeof(uint32_t));

RememberedLine remembered;

// ,"name": made at compile time, written with one fixed-size copy.
template <size_t N>
struct FieldPrefix {
  static constexpr size_t kLength = N + 3;  // N counts the name's NUL
  char text[kLength] = {};
  constexpr FieldPrefix(const char (&name)[N]) {
    text[0] = ',';
    text[1] = '"';
    for (size_t k = 0; k + 1 < N; ++k) text[2 + k] = name[k];
    text[N + 1] = '"';
    text[N + 2] = ':';
  }
};

// Appends to a fixed buffer; nothing is allocated per frame.  The
// remembered texts are taken slot by slot, in the line's order.
struct LineBuilder {
  char* end;
  RememberedHex* next_hex = remembered.hex;
  RememberedPoint* next_point = remembered.points;

  template <size_t N>
  void Raw(const char (&s)[N]) {
    std::memcpy(end, s, N - 1);
    end += N - 1;
  }
  void Char(char c) { *end++ = c; }
  void Int(int32_t value) { end += FormatDecimalIntInline(value, end); }
  template <typename Value>
  void Copy(const Value& value) {
    std::memcpy(end, value.text, Value::kCopy);
    end += value.length;
  }
  void Hex(F64 value) {
    RememberedHex& slot = *next_hex++;
    if (value.ToBits() != slot.bits) RememberedLine::Remember(slot, value.ToBits());
    Copy(slot);
  }
  // Keyed by the float's bits, and written from them, never widened.
  void Hex(F32 value) {
    RememberedHex& slot = *next_hex++;
    if (value.ToBits() != slot.bits) RememberedLine::RememberFloat(slot, value.ToBits());
    Copy(slot);
  }
  void Frame(int32_t frame) {
    RememberedFrame& slot = remembered.frame;
    if (frame != slot.bits) RememberedLine::Count(slot, frame);
    Copy(slot);
  }
  void Point(ScreenPoint point) {
    RememberedPoint& slot = *next_point++;
    if (RememberedLine::PointBits(point) != slot.bits) RememberedLine::Remember(slot, point);
    Copy(slot);
  }
  template <FieldPrefix prefix>
  void Field() {
    std::memcpy(end, prefix.text, prefix.kLength);
    end += prefix.kLength;
  }
  // One global's value, by its type.
  void Value(F64 value) { Hex(value); }
  void Value(int16_t value) { Int(value); }
  void Value(ScreenPoint point) { Point(point); }
  void Value(const Vector3& v) {
    Char('[');
    Hex(v.x);
    Char(',');
    Hex(v.y);
    Char(',');
    Hex(v.z);
    Char(']');
  }
  // "[a,b,...]": a short list (the attitude's three axes) written out in
  // line, a long one (the points) as a loop.
  template <typename T, size_t N>
  void Value(const T (&values)[N]) {
    Char('[');
    Value(values[0]);
    if constexpr (N <= 3) {
      [&]<size_t... k>(std::index_sequence<k...>) { ((Char(','), Value(values[k + 1])), ...); }
      (std::make_index_sequence<N - 1>());
    } else {
      for (size_t k = 1; k < N; ++k) {
        Char(',');
        Value(values[k]);
      }
    }
    Char(']');
  }
};

}  // namespace

int FormatTraceLine(int32_t frame, int key, char* buffer) {
  LineBuilder line{buffer};
  line.Raw("{\"frame\":");
  line.Frame(frame);
  line.Field<"key">();
  if (key < 0) {
    line.Raw("null");
  } else {
    line.Int(key);
  }
#define WINGSIM_TRACE_FIELD(name) \
  line.Field<#name>();            \
  line.Value(name);
  WINGSIM_TRACED_GLOBALS(WINGSIM_TRACE_FIELD)
#undef WINGSIM_TRACE_FIELD
  line.Raw("}\n");
  return static_cast<int>(line.end - buffer);
}

bool TraceOpen(const char* path, Error& error) { return OutputFileOpen(out, path, error); }
bool TraceIsOpen() { return OutputFileIsOpen(out); }

void TraceWriteFrame(int32_t frame, int key) {
  if (!OutputFileIsOpen(out)) return;
  char* line = OutputFileSpace(out, kTraceLineMax);
  OutputFileCommit(out, static_cast<size_t>(FormatTraceLine(frame, key, line)));
}

void TraceFlush() { OutputFileFlush(out); }

bool TraceClose(Error& error) { return OutputFileClose(out, error); }

namespace {

bool OpenTrace(const Options& options, Error& error) {
  return options.trace_file == nullptr || TraceOpen(options.trace_file, error);
}

// A write error is told when the file closes.
bool WriteTraceLine(int32_t frame, int key, Error&) {
  TraceWriteFrame(frame, key);
  return true;
}

bool CloseTrace(bool, Error& error) { return TraceClose(error); }

}  // namespace

const FrameOutput kTraceOutput = {OpenTrace, WriteTraceLine, CloseTrace};
