// The 128-bit products and 128 / 64 quotients built from 32-bit halves
// (the forms targets without a wide multiply or divide use) against the
// plain __int128 operations: operands at the edges of the halves (carries
// out of the middle column, all ones, the sign bit alone, divisors just
// above and below 2^32 and with the low half that makes the quotient digit
// estimates too large), then random ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numeric/wide_int.h"

namespace {

using wide::i128;
using wide::u128;

std::vector<uint64_t> EdgeWords() {
  return {0,
          1,
          2,
          0x7FFFFFFF,
          0xFFFFFFFF,
          0x100000000,
          0x100000001,
          0xFFFFFFFF00000000,
          0xFFFFFFFF00000001,
          0x00000001FFFFFFFF,
          0x7FFFFFFFFFFFFFFF,
          0x8000000000000000,
          0x8000000000000001,
          0x8000000080000000,
          0xFFFFFFFFFFFFFFFE,
          0xFFFFFFFFFFFFFFFF,
          0xAAAAAAAAAAAAAAAA,
          0x5555555555555555,
          0x0010000000000000,
          0x001FFFFFFFFFFFFF};
}

std::vector<uint64_t> TestWords() {
  std::vector<uint64_t> words = EdgeWords();
  std::mt19937_64 random(20251226);
  for (int i = 0; i < 200; ++i) words.push_back(random());
  // Short random values and values with a few top bits: the halves'
  // products then sit at the carries' edges more often.
  for (int i = 0; i < 100; ++i) words.push_back(random() >> (random() % 64));
  for (int i = 0; i < 100; ++i) words.push_back(~(random() >> (random() % 64)));
  return words;
}

std::string Hex(u128 v) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(v >> 64),
                static_cast<unsigned long long>(v));
  return text;
}

TEST(WideInt, ProductsOfHalvesAreThePlainProducts) {
  const std::vector<uint64_t> words = TestWords();
  for (uint64_t a : words) {
    for (uint64_t b : words) {
      ASSERT_EQ(wide::MulU64Halves(a, b), static_cast<u128>(a) * b) << std::hex << a << " " << b;
      const auto sa = static_cast<int64_t>(a), sb = static_cast<int64_t>(b);
      ASSERT_EQ(wide::MulI64Halves(sa, sb), static_cast<i128>(sa) * sb)
          << std::dec << sa << " * " << sb;
    }
  }
}

// Significands (2^52 ... 2^53 - 1) at the halves' edges and at random, and
// pairs whose exact product has its low bits zero: then the sticky bit
// depends on the last few bits alone (the middle column's low 11 bits, the
// low word's 32).
TEST(WideInt, SignificandProductsOfHalvesAreThePlainOnes) {
  std::vector<uint64_t> sigs = {
      uint64_t{1} << 52,        (uint64_t{1} << 53) - 1, (uint64_t{1} << 52) + 1, 0x1FFFFF00000000,
      0x1FFFFFFFFFFFFF ^ 0x800, 0x10000100000000,        0x100000FFFFFFFF,        0x15555555555555};
  for (int k = 0; k <= 52; ++k) sigs.push_back((uint64_t{1} << 52) | (uint64_t{1} << k));
  std::mt19937_64 random(53);
  for (int i = 0; i < 300; ++i) sigs.push_back((random() >> 11) | (uint64_t{1} << 52));
  // Few low bits set: products exact up to the sticky bit's edge.
  for (int i = 0; i < 100; ++i)
    sigs.push_back(((random() >> 11) | (uint64_t{1} << 52)) &
                   ~((uint64_t{1} << (random() % 53)) - 1));
  for (uint64_t a : sigs) {
    for (uint64_t b : sigs) {
      const u128 product = static_cast<u128>(a << 10) * (b << 11);
      const uint64_t expected =
          static_cast<uint64_t>(product >> 64) | (static_cast<uint64_t>(product) != 0);
      ASSERT_EQ(wide::SignificandProductHalves(a, b), expected) << std::hex << a << " " << b;
    }
  }
}

// The narrow products, each on operands of its widths: 53-bit factors, a
// 32-bit factor, a 54-bit factor whose product is shifted down by 54.
TEST(WideInt, NarrowProductsOfHalvesAreThePlainOnes) {
  const std::vector<uint64_t> words = TestWords();
  for (uint64_t a : words) {
    for (uint64_t b : words) {
      const uint64_t a53 = a >> 11, b53 = b >> 11, b32 = b >> 32, a54 = a >> 10;
      ASSERT_EQ(wide::MulU53Halves(a53, b53), static_cast<u128>(a53) * b53)
          << std::hex << a53 << " " << b53;
      ASSERT_EQ(wide::MulU64ByU32Halves(a, b32), static_cast<u128>(a) * b32)
          << std::hex << a << " " << b32;
      ASSERT_EQ(wide::MulU64ByU32Halves(a, b & 0xFFFFFFFFu),
                static_cast<u128>(a) * (b & 0xFFFFFFFFu))
          << std::hex << a << " " << b;
      ASSERT_EQ(wide::MulShift54Halves(a54, b),
                static_cast<uint64_t>(static_cast<u128>(a54) * b >> 54))
          << std::hex << a54 << " " << b;
    }
  }
}

// The reciprocals of significands at the ends, around the halves' edges
// (a low half of 0 or all ones) and at random.
TEST(WideInt, SignificandReciprocalsOfHalvesAreThePlainQuotients) {
  const u128 dividend = (static_cast<u128>(1) << 116) - 1;
  std::vector<uint64_t> sigs;
  for (uint64_t top : {0x100000ull, 0x100001ull, 0x155555ull, 0x1FFFFEull, 0x1FFFFFull})
    for (uint64_t low : {0ull, 1ull, 0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFEull, 0xFFFFFFFFull})
      sigs.push_back((top << 32) | low);
  std::mt19937_64 random(116);
  for (int i = 0; i < 100000; ++i) sigs.push_back((random() >> 11) | (uint64_t{1} << 52));
  for (uint64_t s : sigs) {
    ASSERT_EQ(wide::SignificandReciprocalHalves(s), static_cast<uint64_t>(dividend / s))
        << std::hex << s;
  }
}

// The low 128 bits of a wide value times a 64-bit one, of either sign;
// the plain product is taken modulo 2^128, as the halves' is.
TEST(WideInt, WideTimesNarrowKeepsTheLow128Bits) {
  const std::vector<uint64_t> words = TestWords();
  std::mt19937_64 random(7);
  for (uint64_t b : words) {
    for (int i = 0; i < 60; ++i) {
      const uint64_t hi = i < 20 ? EdgeWords()[i] : random();
      const uint64_t lo = words[random() % words.size()];
      const auto a = static_cast<i128>(wide::Join(hi, lo));
      const auto sb = static_cast<int64_t>(b);
      const u128 expected = static_cast<u128>(a) * static_cast<u128>(static_cast<i128>(sb));
      ASSERT_EQ(static_cast<u128>(wide::MulI128ByI64Halves(a, sb)), expected)
          << Hex(static_cast<u128>(a)) << " * " << sb;
    }
  }
}

// Divisors by the edges above and at random, dividends with a high word
// of 0, 1, the divisor less one (the largest quotient) and at random
// below the divisor.
TEST(WideInt, QuotientsOfHalvesAreThePlainQuotients) {
  std::vector<uint64_t> divisors = TestWords();
  // A top digit of 2^31 with the low half all ones: the first estimate of
  // each digit is then two too large.
  for (uint64_t top : {0x80000000ull, 0x80000001ull, 0xFFFFFFFFull})
    for (uint64_t low : {0ull, 1ull, 0x7FFFFFFFull, 0xFFFFFFFEull, 0xFFFFFFFFull})
      divisors.push_back((top << 32) | low);
  const std::vector<uint64_t> lows = TestWords();
  std::mt19937_64 random(11);
  for (uint64_t d : divisors) {
    if (d == 0) continue;
    const uint64_t highs[] = {0, 1 % d, d - 1, random() % d, random() % d};
    for (uint64_t hi : highs) {
      for (uint64_t lo : lows) {
        const u128 n = wide::Join(hi, lo);
        const wide::QuotientRemainder qr = wide::Divide128By64Halves(hi, lo, d);
        ASSERT_EQ(qr.quotient, static_cast<uint64_t>(n / d)) << Hex(n) << " / " << std::hex << d;
        ASSERT_EQ(qr.remainder, static_cast<uint64_t>(n % d)) << Hex(n) << " % " << std::hex << d;
      }
    }
  }
}

}  // namespace
