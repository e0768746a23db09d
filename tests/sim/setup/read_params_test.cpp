/*
 * Feeds small airplane files from memory to ReadParams and InitAll, sets parameters directly for
 * BuildWorld, and checks the globals they leave behind. The files live in the store of
 * core_support.cpp, which FreshStart does not empty, so a file may be registered before or after
 * it. FreshStart itself has to come before the call under test, because a parameter the file
 * leaves out is expected at its default.
 */
#include "sim/setup/read_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/control/state.h"
#include "sim/setup/init_all.h"
#include "support/core_support.h"

namespace {

// An airplane file of its own for each call.
std::string AirplaneFile(const std::string& contents) {
  // The counter makes each name new (airplane-1.air, airplane-2.air), so no call replaces the text
  // of an earlier one.
  static int files = 0;
  const std::string name = "airplane-" + std::to_string(++files) + ".air";
  SetAirplaneFile(name, contents);
  return name;
}

// Compares exactly, without a tolerance. Since -0.0 equals 0.0 here, the sign of a zero is left to
// MinusZeroKeepsItsSign.
void ExpectParameters(const double (&expected)[7], const std::string& what) {
  const F64* actual[7] = {&fA, &fB, &fC, &fD, &fE, &fF, &fG};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(D(*actual[k]), expected[k]) << what << ", parameter " << k;
  }
}

TEST(ReadParams, TakesOneDecimalNumberPerLine) {
  // The first piece of 254 characters ends right before 0.75, which then counts as the second
  // line. The numbers 1 to 5 fill the other five parameters and the 6 is left over.
  const std::string long_line = "0.25" + std::string(250, ' ') + "0.75";  // 254 + 4 characters
  struct Case {
    const char* what;
    std::string contents;
    double expected[7];
  } cases[] = {
      {"seven plain lines and an ignored eighth",
       "0.006\n0.02\n0.002\n0.02\n0.3\n0.2\n512\n99\n",
       {0.006, 0.02, 0.002, 0.02, 0.3, 0.2, 512}},
      {"blanks and words around a number",
       "   0.02 knots\n\t-1e-3x\n+.5\n5.\n1e\n7E+1 more\n2.5e-2\n",
       {0.02, -1e-3, 0.5, 5, 1, 70, 0.025}},
      {"an empty fourth line keeps its default",
       "0.006\n0.02\n0.002\n\n0.3\n0.2\n512\n",
       {0.006, 0.02, 0.002, 0.01, 0.3, 0.2, 512}},
      {"a 258-character line is read as two lines",
       long_line + "\n1\n2\n3\n4\n5\n6\n",
       {0.25, 0.75, 1, 2, 3, 4, 5}},
      {"carriage returns before the line feeds",
       "0.006\r\n0.02\r\n0.002\r\n0.02\r\n0.3\r\n0.2\r\n512\r\n",
       {0.006, 0.02, 0.002, 0.02, 0.3, 0.2, 512}},
      {"a short file leaves the rest at their defaults",
       "0.006\n0.02",
       {0.006, 0.02, 0.001, 0.01, 0.2, 0.1, 256}},
      {"a byte-order mark before the first number",
       "\xEF\xBB\xBF"
       "0.006\n0.02\n0.002\n0.02\n0.3\n0.2\n512\n",
       {0.006, 0.02, 0.002, 0.02, 0.3, 0.2, 512}},
      {"after a byte-order mark a line is still read in pieces of 254",
       "\xEF\xBB\xBF" + long_line + "\n1\n2\n3\n4\n5\n6\n",
       {0.25, 0.75, 1, 2, 3, 4, 5}},
      {"a byte-order mark further on is no number",
       "0.006\n\xEF\xBB\xBF"
       "0.02\n",
       {0.006, 0.01, 0.001, 0.01, 0.2, 0.1, 256}},
      {"an empty file", "", {0.005, 0.01, 0.001, 0.01, 0.2, 0.1, 256}},
      {"nan, inf and hexadecimal are no numbers",
       "nan\ninf\n0x10\n-infinity\n0.3\n0.2\n512\n",
       {0.005, 0.01, 0, 0.01, 0.3, 0.2, 512}},
      {"underflow rounds to a subnormal or zero",
       "4.9e-324\n1e-400\n0\n-0\n0.3\n0.2\n512\n",
       {4.9e-324, 0, 0, -0.0, 0.3, 0.2, 512}},
  };
  for (const Case& c : cases) {
    // Without a fresh start per case, a parameter that a file leaves out would still hold the
    // value of the case before.
    FreshStart();
    const std::string path = AirplaneFile(c.contents);
    ReadParams(path.c_str());
    ExpectParameters(c.expected, c.what);
  }
}

TEST(ReadParams, MinusZeroKeepsItsSign) {
  FreshStart();
  const std::string path = AirplaneFile("-0\n");
  ReadParams(path.c_str());
  EXPECT_TRUE(std::signbit(D(fA)));
}

TEST(ReadParams, AnOverflowingNumberIsReportedWithTheFileAndLine) {
  const std::string path = AirplaneFile("0.005\n0.01\n1e400\n");
  FreshStart();
  const ParamsResult result = ReadParams(path.c_str());
  EXPECT_EQ(result.outcome, ParamsOutcome::kNumberTooLarge);
  EXPECT_STREQ(result.file, path.c_str());
  // Lines count from 1, and 1e400 lies beyond the largest double, about 1.8e308.
  EXPECT_EQ(result.line, 3);
  EXPECT_EQ(D(fB), 0.01);  // the lines before it were read
}

TEST(BuildWorld, DerivesTheSceneryAndGravityFromTheParameters) {
  FreshStart();
  BuildWorld();
  EXPECT_DOUBLE_EQ(D(fBoxWidth[1]), 256.0 / 6 / 50);
  EXPECT_NEAR(D(fBoxWidth[8]), 7.3173, 1e-4);
  // The vector holds single-precision values, so the exact comparison needs -0.01f widened to
  // double; a plain -0.01 would differ.
  EXPECT_EQ(D(vGravityVector.z), static_cast<double>(-0.01f));
  EXPECT_EQ(D(vGravityVector.x), 0.0);

  // Doubling both parameters doubles both results: the width goes from about 0.853 to 1.707.
  FreshStart();
  fG = Of(512);
  fD = Of(0.02);
  BuildWorld();
  EXPECT_DOUBLE_EQ(D(fBoxWidth[1]), 2 * 256.0 / 6 / 50);
  EXPECT_EQ(D(vGravityVector.z), static_cast<double>(-0.02f));
}

TEST(InitAll, BackupsHoldTheFileValues) {
  const std::string path = AirplaneFile("0.006\n0.02\n0.002\n0.02\n0.3\n0.2\n512\n");
  FreshStart();
  InitAll(path.c_str());
  // The backups match lines two and seven of the file, not the defaults 0.01 and 256.
  EXPECT_EQ(D(fBBackup), 0.02);
  EXPECT_EQ(D(fGBackup), 512.0);
  EXPECT_EQ(D(pBox[1].y), -40.0);
  EXPECT_EQ(D(pAirplane[1].z), static_cast<double>(-0.15f));
}

}  // namespace
