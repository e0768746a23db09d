// Operand generator for checking the software IEEE library against the FPU:
// bit patterns of every class (zeros, subnormals, extreme exponents,
// significands of single bits, runs of ones, all ones, short significands)
// and pairs chosen to cancel, to round at a tie, to overflow or underflow.
#pragma once

#include <cstdint>

struct FloatFormat {
  int frac_bits;  // 52 or 23
  int exp_bits;   // 11 or 8
  int ExpMax() const { return (1 << exp_bits) - 1; }
  int Bias() const { return (1 << (exp_bits - 1)) - 1; }
  uint64_t FracMask() const { return (uint64_t{1} << frac_bits) - 1; }
  int Width() const { return frac_bits + exp_bits + 1; }
};

constexpr FloatFormat kBinary64{52, 11};
constexpr FloatFormat kBinary32{23, 8};

class OperandGenerator {
 public:
  explicit OperandGenerator(uint64_t seed) : state_(seed) {}

  uint64_t Next();                                     // 64 random bits
  uint64_t Below(uint64_t n);                          // uniform in [0, n)
  uint64_t Value(FloatFormat f);                       // one operand of a random class
  void Pair(FloatFormat f, uint64_t* a, uint64_t* b);  // two related operands
  int32_t Int32();                                     // integers of every width and sign

 private:
  uint64_t Significand(FloatFormat f);
  int Exponent(FloatFormat f);
  uint64_t state_;
};

// How many cases per operation: a quick run by default, a long one when
// WINGSIM_LONG_TESTS=1.
int CasesPerOperation();
