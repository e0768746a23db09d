// The software and the hardware program must compute the same bits.  Each
// test program hashes Sin, Cos and Atan over a fixed sample and compares the
// hash with the same constant, so both agree with each other bit for bit.
// The constant changes only when the functions' results change; the accuracy
// tests then say whether the new results are acceptable.
#include <gtest/gtest.h>

#include "trig_reference.h"

namespace {

using trig_test::Of;

uint64_t Fnv1a(uint64_t hash, uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xff;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

TEST(TrigIdentity, SameBitsInBothPrograms) {
  trig_test::Random random(31);
  std::vector<double> xs = trig_test::RandomAngles(random, 20000);
  for (double x : trig_test::RandomRatios(random, 20000)) xs.push_back(x);
  for (double x : trig_test::RandomBinades(random, 20000, -1022, 1023)) xs.push_back(x);
  for (double x : trig_test::RandomBinades(random, 2000, -1074 + 1022, -1)) {
    xs.push_back(x * 0x1p-1022);  // subnormals and their neighbours
  }
  uint64_t hash = 0xcbf29ce484222325ull;
  for (double x : xs) {
    hash = Fnv1a(hash, Sin(Of(x)).ToBits());
    hash = Fnv1a(hash, Cos(Of(x)).ToBits());
    hash = Fnv1a(hash, Atan(Of(x)).ToBits());
  }
  EXPECT_EQ(hash, 0x96bc3c504de2121dull) << std::hex << "0x" << hash;
}

}  // namespace
