/*
 * Compares one trace line, a JSON object ended by a line feed, with its exact text. The tests put
 * values into the simulation's globals after FreshStart; only the frame and key are passed to the
 * formatter. Floats appear as quoted hexadecimal, so a finite value is checked to its last bit and
 * inf and nan still fit in JSON.
 */
#include "app/trace_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/control/state.h"
#include "support/test_support.h"

namespace {

std::string Line(int32_t frame, int key) {
  static char buffer[kTraceLineMax];
  return std::string(buffer, FormatTraceLine(frame, key, buffer));
}

TEST(TraceLine, FieldsInOrderWithExactFloats) {
  FreshStart();
  fStickXPos = F64::FromBits(0x3FB999999999999Aull);  // 0.1
  // Flipping the sign of zero bits gives -0, which must keep its sign in the text.
  fEnginePower = -F64::FromBits(0);
  fG = F64::FromBits(0x7FF0000000000000ull);
  // The fraction bits of -1.8f, 0x666666, are 23 long; shifted left by one they fill six
  // hexadecimal digits, cccccc.
  pAirplanePosition = Vector3{F32::FromBits(0x40600000u), F32::FromBits(0xC0800000u),
                              F32::FromBits(0xBFE66666u)};  // 3.5, -4, -1.8f
  vSpeedVector.x = F32::FromBits(0x7FC00001u);              // a NaN
  aFlyer[0].y = F32::FromBits(0x3F800000u);
  iHorizon = 175;
  iAirplane[12] = ScreenPoint{-3, 349};
  xBox[0] = ScreenPoint{-1, 0};
  const std::string line = Line(7, 48);
  // Fields not set above show what FreshStart left, such as fB at 0.01.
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

TEST(TraceLine, AFrameWithoutAKeyHasNull) {
  FreshStart();
  EXPECT_NE(Line(0, -1).find("{\"frame\":0,\"key\":null,"), std::string::npos);
  EXPECT_NE(Line(1, 255).find("\"key\":255,"), std::string::npos);
}

}  // namespace
