/*
 * Builds operand bit patterns for the tests from one 64-bit state. Every draw advances that state,
 * so adding, removing or reordering a draw changes all operands after it. Single values are packed
 * from a sign, an exponent and a significand drawn by class; pairs then derive the second operand
 * from the first, so that the two interact.
 */
#include "softfloat_operands.h"

#include <cstdlib>
#include <cstring>

namespace {

// The fraction is masked but the exponent is not: above ExpMax() it would spill into the sign bit,
// so callers keep it in range.
uint64_t Pack(FloatFormat f, bool sign, uint64_t exp, uint64_t frac) {
  return (static_cast<uint64_t>(sign) << (f.Width() - 1)) | (exp << f.frac_bits) |
         (frac & f.FracMask());
}
uint64_t ExpOf(FloatFormat f, uint64_t x) { return (x >> f.frac_bits) & f.ExpMax(); }
uint64_t WidthMask(FloatFormat f) {
  // A shift by 64 is undefined, so the full-width mask is a separate case.
  return f.Width() == 64 ? ~uint64_t{0} : (uint64_t{1} << f.Width()) - 1;
}

}  // namespace

uint64_t OperandGenerator::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t OperandGenerator::Below(uint64_t n) { return Next() % n; }

uint64_t OperandGenerator::Significand(FloatFormat f) {
  int n = f.frac_bits;
  uint64_t mask = f.FracMask();
  switch (Below(9)) {
    case 0:
      return 0;
    case 1:
      return uint64_t{1} << Below(n);  // a single bit
    case 2: {                          // a run of ones
      int lo = static_cast<int>(Below(n));
      int len = 1 + static_cast<int>(Below(n - lo));
      return ((len == 64 ? ~uint64_t{0} : (uint64_t{1} << len) - 1) << lo) & mask;
    }
    case 3:
      return mask;  // all ones
    case 4:
      return mask ^ (uint64_t{1} << Below(n));  // all ones but one
    case 5: {                                   // only the top few bits set
      int keep = 1 + static_cast<int>(Below(n / 2 + 2));
      // With n = 23 and keep = 3, shifting down and up by 20 leaves bits 22 to 20.
      return keep >= n ? Next() & mask : (Next() & mask) >> (n - keep) << (n - keep);
    }
    case 6:
      return Next() & mask & ((uint64_t{1} << (1 + Below(8))) - 1);  // low bits only
    default:
      return Next() & mask;
  }
}

int OperandGenerator::Exponent(FloatFormat f) {
  int max = f.ExpMax();
  switch (Below(10)) {
    case 0:
      return 0;
    case 1:
      return 1 + static_cast<int>(Below(3));
    case 2:
      return max - 1 - static_cast<int>(Below(3));
    case 3:
      return max;
    case 4:
    case 5:
      return f.Bias() - 8 + static_cast<int>(Below(17));
    default:
      return static_cast<int>(Below(max + 1));
  }
}

uint64_t OperandGenerator::Value(FloatFormat f) {
  if (Below(16) == 0) return Next() & WidthMask(f);  // raw random bits
  return Pack(f, Next() & 1, Exponent(f), Significand(f));
}

void OperandGenerator::Pair(FloatFormat f, uint64_t* a, uint64_t* b) {
  *a = Value(f);
  switch (Below(6)) {
    case 0: {  // a few ulps apart, either sign: cancellation in add and sub
      uint64_t step = Below(5);
      // The step acts on the whole pattern, so it can carry or borrow into the exponent; step 0
      // gives equal magnitudes.
      uint64_t near = Below(2) ? *a + step : *a - step;
      *b = (near & WidthMask(f)) ^ (Below(2) ? uint64_t{1} << (f.Width() - 1) : 0);
      break;
    }
    case 1: {  // exponents close together: alignment shifts, ties
      int64_t exp =
          static_cast<int64_t>(ExpOf(f, *a)) - static_cast<int64_t>(Below(f.frac_bits + 4));
      if (exp < 0) exp = 0;
      *b = Pack(f, Next() & 1, static_cast<uint64_t>(exp), Significand(f));
      break;
    }
    case 2: {  // product or quotient exponent near the ends of the range
      int64_t noise = static_cast<int64_t>(Below(2 * f.frac_bits + 6)) - f.frac_bits - 3;
      int64_t target = (Below(2) ? 0 : f.ExpMax()) + noise;
      int64_t exp_a = static_cast<int64_t>(ExpOf(f, *a));
      // Solves for b's exponent, by product or by quotient. In binary32 with exp_a = 130 and
      // target = 255, the product needs 252 (130 + 252 - 127) and the quotient 2 (130 - 2 + 127).
      int64_t exp = Below(2) ? target + f.Bias() - exp_a : exp_a + f.Bias() - target;
      if (exp < 0) exp = 0;
      if (exp > f.ExpMax()) exp = f.ExpMax();
      *b = Pack(f, Next() & 1, static_cast<uint64_t>(exp), Significand(f));
      break;
    }
    default:
      *b = Value(f);
      break;
  }
  // Lets the derived operand come first too, which matters for subtraction and division.
  if (Below(2)) {
    uint64_t t = *a;
    *a = *b;
    *b = t;
  }
}

int32_t OperandGenerator::Int32() {
  int width = static_cast<int>(Below(33));
  uint64_t bits = width == 0 ? 0 : Next() >> (64 - width);
  if (Below(8) == 0) bits = (uint64_t{1} << width) - 1;
  uint32_t value = static_cast<uint32_t>(bits);
  // Negating as unsigned avoids signed overflow; 0x80000000 maps to itself.
  if (Below(2)) value = ~value + 1;
  return static_cast<int32_t>(value);
}

int CasesPerOperation() {
  const char* long_tests = std::getenv("WINGSIM_LONG_TESTS");
  bool is_long = long_tests != nullptr && std::strcmp(long_tests, "1") == 0;
  return is_long ? 20000000 : 300000;
}
