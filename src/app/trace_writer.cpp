/*
 * Formats the simulation's state for one frame as a JSON object on a line of its own and sends it
 * to one output file. FormatTraceLine reads the state from globals and builds the text through
 * LineBuilder in a buffer the caller supplies. TraceWriteFrame joins that to the file shared by
 * the functions at the end, and writes nothing until TraceOpen has succeeded.
 */
#include "app/trace_writer.h"

#include <cstring>

#include "app/output_file.h"
#include "numeric/decimal_int.h"
#include "numeric/hexfloat.h"
#include "sim/control/state.h"

namespace {

static_assert(kTraceLineMax <= kOutputBufferBytes, "a frame's line must take one write at most");

OutputFile out;

// Appends to a fixed buffer; nothing is allocated per frame.  Texts are
// string literals, so each copy has its length fixed at compile time.
struct LineBuilder {
  // The caller's buffer must have room for the whole line. The end is marked by length, the bytes
  // written so far, not by a terminating zero.
  char* text;
  int length = 0;

  template <int N>
  void Raw(const char (&s)[N]) {
    // N includes the literal's terminating zero, which must stay out of the line: for "null" N is
    // 5 and 4 bytes are copied.
    std::memcpy(text + length, s, N - 1);
    length += N - 1;
  }
  void Char(char c) { text[length++] = c; }
  void Int(int32_t value) { length += FormatDecimalIntInline(value, text + length); }
  void Hex(F64 value) {
    // JSON has no hexadecimal numbers, so the value is written as a string.
    text[length++] = '"';
    length += FormatHexDouble(value.ToBits(), text + length);
    text[length++] = '"';
  }
  // ,"name": (the first field opens the object instead of the comma).
  template <int N>
  void Field(const char (&name)[N]) {
    // An empty buffer is what marks the first field, so nothing may be appended before it.
    Char(length == 0 ? '{' : ',');
    Char('"');
    Raw(name);
    Raw("\":");
  }
  template <int N>
  void IntField(const char (&name)[N], int32_t value) {
    Field(name);
    Int(value);
  }
  template <int N>
  void HexField(const char (&name)[N], F64 value) {
    Field(name);
    Hex(value);
  }
  template <int N>
  void VectorField(const char (&name)[N], const Vector3& v) {
    Field(name);
    Vector(v);
  }
  template <int N>
  void PointsField(const char (&name)[N], const ScreenPoint* points, int count) {
    Field(name);
    Points(points, count);
  }
  void Vector(const Vector3& v) {
    Char('[');
    Hex(F64(v.x));
    Char(',');
    Hex(F64(v.y));
    Char(',');
    Hex(F64(v.z));
    Char(']');
  }
  void Points(const ScreenPoint* points, int count) {
    Char('[');
    for (int k = 0; k < count; ++k) {
      if (k > 0) Char(',');
      Char('[');
      Int(points[k].x);
      Char(',');
      Int(points[k].y);
      Char(']');
    }
    Char(']');
  }
};

}  // namespace

int FormatTraceLine(int32_t frame, int key, char* buffer) {
  LineBuilder line{buffer};
  line.IntField("frame", frame);
  line.Field("key");
  // Any negative key becomes null, while 0 and above are written as numbers.
  if (key < 0) {
    line.Raw("null");
  } else {
    line.Int(key);
  }
  line.HexField("fStickXPos", fStickXPos);
  line.HexField("fStickYPos", fStickYPos);
  line.HexField("fEnginePower", fEnginePower);
  line.HexField("fB", fB);
  line.HexField("fG", fG);
  line.IntField("bCrash", bCrash);
  line.IntField("bQuit", bQuit);
  line.VectorField("pAirplanePosition", pAirplanePosition);
  line.VectorField("vSpeedVector", vSpeedVector);
  line.Field("aFlyer");
  line.Char('[');
  for (int k = 0; k < 3; ++k) {
    if (k > 0) line.Char(',');
    line.Vector(aFlyer[k]);
  }
  line.Char(']');
  line.IntField("iHorizon", iHorizon);
  line.IntField("bAftVisible", bAftVisible);
  line.IntField("bBottomVisible", bBottomVisible);
  line.IntField("iGraphPage", iGraphPage);
  line.PointsField("iAirplane", iAirplane, kAirplanePoints);
  line.PointsField("iShadow", iShadow, kShadowPoints);
  line.PointsField("xBox", xBox, kBoxPoints);
  // The brace closes the object that the first field opened.
  line.Raw("}\n");
  return line.length;
}

bool TraceOpen(const char* path) { return OutputFileOpen(out, path); }
bool TraceIsOpen() { return OutputFileIsOpen(out); }

void TraceWriteFrame(int32_t frame, int key) {
  if (!OutputFileIsOpen(out)) return;
  // One buffer serves every call, so two calls must not overlap.
  static char buffer[kTraceLineMax];
  // The arguments are evaluated before the call, so the buffer is already filled when
  // OutputFileWrite gets it.
  OutputFileWrite(out, buffer, FormatTraceLine(frame, key, buffer));
}

bool TraceClose() { return OutputFileClose(out); }
