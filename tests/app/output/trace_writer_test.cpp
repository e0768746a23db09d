/*
 * Checks the JSON line that the trace writes for a frame, first against a literal text and then
 * against PlainLine, a second writer that formats each value afresh. Both writers read the
 * simulation's global state, so the two lines must be made with no change between them. The
 * changes, frame numbers and flight are chosen so that a text left over from an earlier line would
 * show as a difference.
 */
#include "app/output/trace_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

std::string Line(int32_t frame, int key) {
  // Each call writes over this buffer; the string copies the line out, using the returned length.
  static char buffer[kTraceLineMax];
  return std::string(buffer, FormatTraceLine(frame, key, buffer));
}

TEST(TraceLine, FieldsInOrderWithExactFloats) {
  // The expected line has values the test never sets, such as fB and bAftVisible: they are what
  // FreshStart leaves, so a change there changes this text too.
  FreshStart();
  fStickXPos = F64::FromBits(0x3FB999999999999Aull);  // 0.1
  fEnginePower = -F64::FromBits(0);
  fG = F64::FromBits(0x7FF0000000000000ull);
  // The third value shows how a float's digits come out: 0xBFE66666 has the 23-bit fraction
  // 0x666666, which moved up one bit to fill six hexadecimal digits gives cccccc, hence
  // -0x1.ccccccp+0.
  pAirplanePosition = Vector3{F32::FromBits(0x40600000u), F32::FromBits(0xC0800000u),
                              F32::FromBits(0xBFE66666u)};  // 3.5, -4, -1.8f
  vSpeedVector.x = F32::FromBits(0x7FC00001u);              // a NaN
  aFlyer[0].y = F32::FromBits(0x3F800000u);
  iHorizon = 175;
  // The last point of the airplane and the first of the box, so a list cut short or shifted by one
  // would show.
  iAirplane[12] = ScreenPoint{-3, 349};
  xBox[0] = ScreenPoint{-1, 0};
  const std::string line = Line(7, 48);
  const std::string expected =
      "{\"frame\":7,\"key\":48,\"fStickXPos\":\"0x1.999999999999ap-4\",\"fStickYPos\":\"0x0p+0\","
      "\"fEnginePower\":\"-0x0p+0\",\"fB\":\"0x1.47ae147ae147bp-7\",\"fG\":\"inf\",\"bCrash\":0,"
      "\"bQuit\":0,\"pAirplanePosition\":[\"0x1.cp+1\",\"-0x1p+2\",\"-0x1.ccccccp+0\"],"
      "\"vSpeedVector\":[\"nan\",\"0x0p+0\",\"0x0p+0\"],"
      "\"aFlyer\":[[\"0x0p+0\",\"0x1p+0\",\"0x0p+0\"],[\"0x0p+0\",\"0x0p+0\",\"0x0p+0\"],"
      "[\"0x0p+0\",\"0x0p+0\",\"0x0p+0\"]],\"iHorizon\":175,\"bAftVisible\":1,\"bBottomVisible\":0,"
      "\"iGraphPage\":0,\"iAirplane\":[[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],"
      "[0,0],[0,0],[-3,349]],\"iShadow\":[[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]],"
      "\"xBox\":[[-1,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]}\n";
  EXPECT_EQ(line, expected);
}

// A key of -1 means none. 255 would be -1 in a signed byte, so it must still come out as a number.
TEST(TraceLine, AFrameWithoutAKeyHasNull) {
  FreshStart();
  EXPECT_NE(Line(0, -1).find("{\"frame\":0,\"key\":null,"), std::string::npos);
  EXPECT_NE(Line(1, 255).find("\"key\":255,"), std::string::npos);
}

// The line written the plain way, every value formatted by the C library,
// for checking that texts kept from earlier lines are always current.
struct PlainText {
  std::string text;
  PlainText& operator<<(const char* s) {
    text += s;
    return *this;
  }
  PlainText& operator<<(int value) {
    text += std::to_string(value);
    return *this;
  }
  PlainText& Hex(double value) {
    char hex[64];
    std::snprintf(hex, sizeof hex, "\"%a\"", value);
    // The C library may print a NaN with a sign, as "-nan"; the trace writes "nan" for each of
    // them.
    text += std::isnan(value) ? "\"nan\"" : hex;
    return *this;
  }
  // Returns the writer, so that a value and the name of the next field can follow in one
  // statement.
  PlainText& Vec(const Vector3& v) {
    *this << "[";
    Hex(D(v.x)) << ",";
    Hex(D(v.y)) << ",";
    return Hex(D(v.z)) << "]";
  }
  PlainText& Points(const ScreenPoint* points, int count) {
    *this << "[";
    // The comma goes before each point but the first: two points give [[1,2],[3,4]].
    for (int k = 0; k < count; ++k)
      *this << (k > 0 ? ",[" : "[") << points[k].x << "," << points[k].y << "]";
    return *this << "]";
  }
};

// Names and order must match FormatTraceLine exactly; a field added to the trace has to be added
// here at the same place.
std::string PlainLine(int32_t frame, int key) {
  PlainText line;
  line << "{\"frame\":" << frame << ",\"key\":";
  if (key < 0) {
    line << "null";
  } else {
    line << key;
  }
  line << ",\"fStickXPos\":";
  line.Hex(D(fStickXPos)) << ",\"fStickYPos\":";
  line.Hex(D(fStickYPos)) << ",\"fEnginePower\":";
  line.Hex(D(fEnginePower)) << ",\"fB\":";
  line.Hex(D(fB)) << ",\"fG\":";
  line.Hex(D(fG)) << ",\"bCrash\":" << bCrash << ",\"bQuit\":" << bQuit
                  << ",\"pAirplanePosition\":";
  line.Vec(pAirplanePosition) << ",\"vSpeedVector\":";
  line.Vec(vSpeedVector) << ",\"aFlyer\":[";
  line.Vec(aFlyer[0]) << ",";
  line.Vec(aFlyer[1]) << ",";
  line.Vec(aFlyer[2]) << "],\"iHorizon\":" << iHorizon << ",\"bAftVisible\":" << bAftVisible
                      << ",\"bBottomVisible\":" << bBottomVisible
                      << ",\"iGraphPage\":" << iGraphPage << ",\"iAirplane\":";
  line.Points(iAirplane, kAirplanePoints) << ",\"iShadow\":";
  line.Points(iShadow, kShadowPoints) << ",\"xBox\":";
  line.Points(xBox, kBoxPoints) << "}\n";
  return line.text;
}

// Values changed one after another, several back to what they were: each
// line must show the state of its own moment.  Signed zeros and a float
// that widens from a subnormal differ only in their bits.
TEST(TraceLine, EveryLineShowsTheCurrentValues) {
  // The state is not reset between the changes, so each line differs from the one before by a
  // single step. The first change does nothing and gives the line to start from.
  FreshStart();
  const std::function<void()> changes[] = {
      [] {},
      [] { fStickXPos = Of(0.1); },
      [] { fStickXPos = Of(0.0); },
      [] { fEnginePower = Of(-0.0); },
      [] { fEnginePower = Of(0.0); },
      [] { pAirplanePosition.y = F32::FromBits(0x00000003u); },
      [] { pAirplanePosition.y = OfF(-0.0f); },
      [] { vSpeedVector.x = F32::FromBits(0x7FC00001u); },
      [] { vSpeedVector.x = OfF(1.5f); },
      [] { aFlyer[2].z = OfF(0.75f); },
      [] { aFlyer[2].z = OfF(-3e38f); },
      [] { aFlyer[2].z = OfF(0.75f); },
      [] {
        iAirplane[0] = ScreenPoint{-1, 1000};
      },
      [] {
        iAirplane[0] = ScreenPoint{0, 0};
      },
      [] {
        xBox[11] = ScreenPoint{-32768, 32767};
      },
      [] {
        // These four steps move between 999 and 1000 and change sign, so the text of a point grows
        // and shrinks, and what follows it must move along.
        iShadow[3] = ScreenPoint{-999, 999};
      },
      [] {
        iShadow[3] = ScreenPoint{999, 1000};
      },
      [] {
        iShadow[3] = ScreenPoint{1000, 999};
      },
      [] {
        iShadow[3] = ScreenPoint{999, 9};
      },
      [] {
        xBox[11] = ScreenPoint{0, 0};
      },
  };
  int32_t frame = 0;
  for (const auto& change : changes) {
    change();
    // Each third frame has no key, so the key switches between null and a number while the values
    // change.
    ASSERT_EQ(Line(frame, frame % 3 == 0 ? -1 : frame),
              PlainLine(frame, frame % 3 == 0 ? -1 : frame))
        << "after change " << frame;
    ++frame;
  }
}

// Frame numbers counting up across digit-count changes, flown again after
// a jump back and given twice: each line has its own number.
TEST(TraceLine, FrameNumbersAfterCountsJumpsAndRepeats) {
  // 9 to 10 and 99 to 100 add a digit, 1999 to 2000 carries through three nines, and 2147483647 is
  // the largest frame number an int32_t holds. Going back to 5 and then to 0 must drop the extra
  // digits.
  FreshStart();
  for (int32_t frame :
       {0, 1, 8, 9, 10, 11, 99, 100, 101, 5, 5, 6, 1999, 2000, 2147483646, 2147483647, 0, 1}) {
    ASSERT_EQ(Line(frame, -1), PlainLine(frame, -1)) << frame;
  }
}

// A flight, where nearly every value moves and many return: every line as
// the plain writer gives it.
TEST(TraceLine, AFlightWritesThePlainLines) {
  StartDefaultFlight();
  const std::string keys = "+++++++++4444466662222288886666z";
  for (int32_t frame = 0; frame < 600; ++frame) {
    // One key every 19 frames: frame 0 queues the first, frame 38 the third, and the remainder
    // starts the keys over should they run out.
    if (frame % 19 == 0) QueueKeys(std::string(1, keys[(frame / 19) % keys.size()]));
    RunFrame();
    // Stops at the first line that differs, as a stale text could make many later lines differ
    // too.
    ASSERT_EQ(Line(frame, -1), PlainLine(frame, -1)) << "frame " << frame;
  }
}

}  // namespace
