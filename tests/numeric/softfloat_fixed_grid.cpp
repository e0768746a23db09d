// Binary64 operations as integers on a fixed grid against the FPU: the
// rounding to 53 bits on both sides of each place where its code changes
// (the low word, the high word, widths 53/54, 64/65, 116/117), ties to even
// and just off them, carries into a new power of two, both signs; and
// chains of exact products, sums and rounded products of binary32 values
// of every class, converted back to binary64.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

#include "numeric/fixed_grid.h"

namespace {

// The FPU's rounding of v (below 2^126 in magnitude) to binary64, back as an
// integer: exact, since the rounded value has at most 53 bits.
GridInt FpuRounded(GridInt v) { return static_cast<GridInt>(static_cast<double>(v)); }

GridInt PowerOfTwo(int n) { return static_cast<GridInt>(1) << n; }

// The halves' product against the plain 128-bit one: both signs, every
// half all ones or zero, the widest operands either side takes.
TEST(FixedGrid, MultipliesByANarrowOperandFromHalves) {
  const int64_t wide_values[] = {0,
                                 1,
                                 -1,
                                 INT64_MAX,
                                 INT64_MIN + 1,
                                 INT64_MIN,
                                 int64_t{0xFFFFFFFF},
                                 -int64_t{0xFFFFFFFF},
                                 int64_t{1} << 32,
                                 -(int64_t{1} << 32),
                                 int64_t{0x7FFFFFFF00000000}};
  const int64_t narrow_values[] = {
      0, 1, -1, (int64_t{1} << 31) - 1, -((int64_t{1} << 31) - 1), -(int64_t{1} << 31), 12345};
  for (int64_t a : wide_values)
    for (int64_t b : narrow_values)
      ASSERT_EQ(MulByNarrowHalves(a, b), static_cast<GridInt>(a) * b) << a << " * " << b;
  std::mt19937_64 random(7);
  for (int trial = 0; trial < 100000; ++trial) {
    const auto a = static_cast<int64_t>(random());
    const int64_t b = static_cast<int32_t>(random());
    ASSERT_EQ(MulByNarrowHalves(a, b), static_cast<GridInt>(a) * b) << a << " * " << b;
  }
}

TEST(FixedGrid, RoundsTo53BitsAsTheFpuAtEveryPlace) {
  const int widths[] = {1, 52, 53, 54, 55, 63, 64, 65, 66, 100, 115, 116, 117, 118, 125, 126};
  for (int width : widths) {
    const GridInt top = PowerOfTwo(width - 1);
    const int place = width > 53 ? width - 53 : 0;
    const GridInt unit = PowerOfTwo(place), half = place > 0 ? unit / 2 : 0;
    // Even and odd kept parts, each with the rest below, at, and above half.
    const GridInt kept[] = {top, top + unit, top + 2 * unit, PowerOfTwo(width) - unit};
    for (GridInt base : kept) {
      const GridInt rests[] = {0, 1, half - 1, half, half + 1, unit - 1};
      for (GridInt rest : rests) {
        if (rest < 0 || (place == 0 && rest != 0)) continue;
        for (int sign : {1, -1}) {
          const GridInt v = sign * (base + rest);
          ASSERT_EQ(RoundTo53Bits(v), FpuRounded(v))
              << "width " << width << " rest " << static_cast<int64_t>(rest) << " sign " << sign;
        }
      }
    }
  }
}

TEST(FixedGrid, RoundsRandomIntegersAsTheFpu) {
  std::mt19937_64 random(3);
  for (int trial = 0; trial < 1000000; ++trial) {
    const int width = 1 + static_cast<int>(random() % 126);
    GridInt v = (static_cast<GridInt>(random()) << 64) | random();
    v = static_cast<GridInt>(static_cast<unsigned __int128>(v) >> (128 - width));
    if (trial & 1) v = -v;
    ASSERT_EQ(RoundTo53Bits(v), FpuRounded(v));
  }
}

// ---- chains of binary32 operands ----

float F(uint32_t b) { return std::bit_cast<float>(b); }

uint64_t BitsOf(GridValue v, int place) {
  uint64_t sig;
  int field;
  bool negative;
  SplitGridValue(v, place, sig, field, negative);
  return (uint64_t{negative} << 63) | ((static_cast<uint64_t>(field - 1) << 52) + sig);
}

// (a*b - c*d) * e + f*g*f with every operand on one grid, against the FPU;
// false when the operands do not fit the grid or the result is zero.
bool CheckChain(const uint32_t (&x)[7]) {
  GridParts parts[7];
  int place = kGridAnyPlace, width = 0;
  for (int i = 0; i < 7; ++i) {
    if (!PartsOfF32(x[i], parts[i])) return false;
    place = std::min(place, LowestPlace(parts[i]));
  }
  if (place == kGridAnyPlace) return false;
  for (const GridParts& p : parts) width = std::max(width, WidthOnGrid(p, place));
  if (3 * width + 3 > 127) return false;
  GridWide w[7];
  for (int i = 0; i < 7; ++i) w[i] = OnGrid(parts[i], place);
  const GridValue difference = w[0] * w[1] - w[2] * w[3];
  const GridValue result = difference * w[4] + GridValue{(w[5] * w[6]).v} * w[5];
  const double d[7] = {F(x[0]), F(x[1]), F(x[2]), F(x[3]), F(x[4]), F(x[5]), F(x[6])};
  const double expected = (d[0] * d[1] - d[2] * d[3]) * d[4] + d[5] * d[6] * d[5];
  if (result.v == 0) return false;
  EXPECT_EQ(BitsOf(result, 3 * place), std::bit_cast<uint64_t>(expected))
      << std::hex << x[0] << " " << x[1] << " " << x[2] << " " << x[3] << " " << x[4] << " " << x[5]
      << " " << x[6];
  return true;
}

uint32_t RandomBinary32(std::mt19937& random) {
  switch (random() % 8) {
    case 0:
      return random() & 0x80000000u;  // a zero
    case 1:
      return random() & 0x807FFFFFu;  // subnormal
    case 2:                           // a short significand
      return (random() & 0xBF800000u) + 0x20000000u;
    default: {  // exponents near one another
      const uint32_t exponent = 120 + random() % 16;
      return (random() & 0x807FFFFFu) | (exponent << 23);
    }
  }
}

TEST(FixedGrid, ChainsOfBinary32OperandsGiveTheFpuBits) {
  std::mt19937 random(5);
  int checked = 0;
  for (int trial = 0; trial < 300000; ++trial) {
    uint32_t x[7];
    for (uint32_t& v : x) v = RandomBinary32(random);
    if (trial % 5 == 0) x[2] = x[0], x[3] = x[1] ^ (random() & 1);  // cancellation
    checked += CheckChain(x);
    if (HasFailure()) return;
  }
  EXPECT_GT(checked, 30000);  // the grid path is exercised
}

// The three values taken apart at once against one by one: what
// PartsOfF32, LowestPlace, WidthOnGrid and OnGrid give, and the same
// declines (a value that is not finite, three zeros, a width past the
// limit).  Zeros of both signs, subnormals and the widest spreads mixed in.
bool ThreeOneByOne(const uint32_t (&bits)[3], int widest, GridWide (&out)[3], int& place,
                   int& width) {
  GridParts p[3];
  for (int i = 0; i < 3; ++i)
    if (!PartsOfF32(bits[i], p[i])) return false;
  place = std::min({LowestPlace(p[0]), LowestPlace(p[1]), LowestPlace(p[2])});
  if (place == kGridAnyPlace) return false;
  width = std::max({WidthOnGrid(p[0], place), WidthOnGrid(p[1], place), WidthOnGrid(p[2], place)});
  if (width > widest) return false;
  for (int i = 0; i < 3; ++i) out[i] = OnGrid(p[i], place);
  return true;
}

void ExpectThreeAsOneByOne(const uint32_t (&bits)[3], int widest) {
  GridWide expected[3], actual[3];
  int expected_place, expected_width, place, width;
  const bool fits = ThreeOneByOne(bits, widest, expected, expected_place, expected_width);
  ASSERT_EQ(ThreeOnGridF32(bits, widest, actual, place, width), fits)
      << std::hex << bits[0] << " " << bits[1] << " " << bits[2];
  if (!fits) return;
  EXPECT_EQ(place, expected_place);
  EXPECT_EQ(width, expected_width);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(actual[i].v, expected[i].v) << i;
}

TEST(FixedGrid, TakesThreeValuesApartAsOneByOne) {
  const uint32_t cases[][3] = {
      {0x3F800000u, 0x3F800000u, 0x3F800000u},  // 1, 1, 1: places above the exponents
      {0x00000000u, 0x80000000u, 0x00000000u},  // zeros only
      {0x80000000u, 0xBFC00000u, 0x00000000u},  // -0, -1.5, 0
      {0x00000001u, 0x80000003u, 0x00800000u},  // subnormals and the least normal
      {0x7F7FFFFFu, 0x00000001u, 0x3F800000u},  // the widest spread
      {0x4B7FFFFFu, 0x3F800001u, 0xC0000000u},  // a width of 47
      {0x7F800000u, 0x3F800000u, 0x3F800000u},  // infinity
      {0x3F800000u, 0xFFC00000u, 0x3F800000u},  // NaN
      {0x00000000u, 0x3F800000u, 0x7F800001u},  // NaN last
      {0x7F000000u, 0x7F000000u, 0x7F800000u},  // infinity beside the largest exponent
      {0x7F000000u, 0xFFC00000u, 0x7F000000u},  // NaN beside it
  };
  for (const auto& bits : cases)
    for (int widest : {62, 47, 46}) ExpectThreeAsOneByOne(bits, widest);
  std::mt19937 random(9);
  for (int trial = 0; trial < 200000; ++trial) {
    uint32_t bits[3];
    for (uint32_t& b : bits) b = RandomBinary32(random);
    // Exponents close enough together for the widths to fit, often.
    if (trial % 2 == 0)
      for (uint32_t& b : bits) b = (b & 0x807FFFFFu) | ((0x70u + (random() % 40)) << 23);
    ExpectThreeAsOneByOne(bits, 62);
    if (HasFailure()) return;
  }
}

TEST(FixedGrid, DeclinesValuesOffTheGridOrTooWide) {
  GridValue v;
  int width;
  EXPECT_TRUE(ValueOnGrid(0x10000000000001ull, -52, false, -52, v, width));
  EXPECT_EQ(width, 53);
  EXPECT_TRUE(ValueOnGrid(0x10000000000000ull, -52, true, -51, v, width));  // low bit zero
  EXPECT_EQ(v.v, -PowerOfTwo(51));
  EXPECT_FALSE(ValueOnGrid(0x10000000000001ull, -52, false, -51, v, width));  // off the grid
  EXPECT_FALSE(ValueOnGrid(0x10000000000001ull, 30, false, -52, v, width));   // too wide
  GridParts p;
  EXPECT_FALSE(PartsOfF32(0x7F800000u, p));  // infinity
  EXPECT_FALSE(PartsOfF32(0xFFC00000u, p));  // NaN
}

}  // namespace
