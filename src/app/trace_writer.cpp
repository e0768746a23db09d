#include "app/trace_writer.h"

#include <cstring>

#include "app/output_file.h"
#include "numeric/decimal_int.h"
#include "numeric/hexfloat.h"
#include "sim/control/state.h"

namespace {

static_assert(kTraceLineMax <= kOutputBufferBytes, "a frame's line must take one write at most");

OutputFile out;

// Appends to a fixed buffer; nothing is allocated per frame.
struct LineBuilder {
  char* text;
  int length = 0;

  void Raw(const char* s) {
    const int n = static_cast<int>(std::strlen(s));
    std::memcpy(text + length, s, n);
    length += n;
  }
  void Int(int32_t value) { length += FormatDecimalInt(value, text + length); }
  void Hex(F64 value) {
    text[length++] = '"';
    length += FormatHexDouble(value.ToBits(), text + length);
    text[length++] = '"';
  }
  void Field(const char* name) {
    Raw(length == 0 ? "{\"" : ",\"");
    Raw(name);
    Raw("\":");
  }
  void IntField(const char* name, int32_t value) {
    Field(name);
    Int(value);
  }
  void HexField(const char* name, F64 value) {
    Field(name);
    Hex(value);
  }
  void VectorField(const char* name, const Vector3& v) {
    Field(name);
    Vector(v);
  }
  void PointsField(const char* name, const ScreenPoint* points, int count) {
    Field(name);
    Points(points, count);
  }
  void Vector(const Vector3& v) {
    Raw("[");
    Hex(F64(v.x));
    Raw(",");
    Hex(F64(v.y));
    Raw(",");
    Hex(F64(v.z));
    Raw("]");
  }
  void Points(const ScreenPoint* points, int count) {
    Raw("[");
    for (int k = 0; k < count; ++k) {
      if (k > 0) Raw(",");
      Raw("[");
      Int(points[k].x);
      Raw(",");
      Int(points[k].y);
      Raw("]");
    }
    Raw("]");
  }
};

}  // namespace

int FormatTraceLine(int32_t frame, int key, char* buffer) {
  LineBuilder line{buffer};
  line.IntField("frame", frame);
  line.Field("key");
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
  line.Raw("[");
  for (int k = 0; k < 3; ++k) {
    if (k > 0) line.Raw(",");
    line.Vector(aFlyer[k]);
  }
  line.Raw("]");
  line.IntField("iHorizon", iHorizon);
  line.IntField("bAftVisible", bAftVisible);
  line.IntField("bBottomVisible", bBottomVisible);
  line.IntField("iGraphPage", iGraphPage);
  line.PointsField("iAirplane", iAirplane, kAirplanePoints);
  line.PointsField("iShadow", iShadow, kShadowPoints);
  line.PointsField("xBox", xBox, kBoxPoints);
  line.Raw("}\n");
  return line.length;
}

bool TraceOpen(const char* path) { return OutputFileOpen(out, path); }
bool TraceIsOpen() { return OutputFileIsOpen(out); }

void TraceWriteFrame(int32_t frame, int key) {
  if (!OutputFileIsOpen(out)) return;
  static char buffer[kTraceLineMax];
  OutputFileWrite(out, buffer, FormatTraceLine(frame, key, buffer));
}

bool TraceClose() { return OutputFileClose(out); }
