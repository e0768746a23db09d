// Reference values for the trigonometric tests: MPFR at high precision, the
// error of a result in units in the last place, and reproducible samples.
#pragma once

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "numeric/trig.h"

namespace trig_test {

inline double D(F64 x) { return std::bit_cast<double>(x.ToBits()); }
inline F64 Of(double d) { return F64::FromBits(std::bit_cast<uint64_t>(d)); }

enum class Function { kSin, kCos, kAtan };

inline const char* Name(Function f) {
  switch (f) {
    case Function::kSin:
      return "Sin";
    case Function::kCos:
      return "Cos";
    default:
      return "Atan";
  }
}

inline double Evaluate(Function f, double x) {
  switch (f) {
    case Function::kSin:
      return D(Sin(Of(x)));
    case Function::kCos:
      return D(Cos(Of(x)));
    default:
      return D(Atan(Of(x)));
  }
}

inline double LibC(Function f, double x) {
  switch (f) {
    case Function::kSin:
      return std::sin(x);
    case Function::kCos:
      return std::cos(x);
    default:
      return std::atan(x);
  }
}

// f(x) to 256 bits, with its correctly rounded double and the error of y in
// ulps of the exact value's binade.
class Reference {
 public:
  Reference() { mpfr_inits2(256, exact_, diff_, nullptr); }
  ~Reference() { mpfr_clears(exact_, diff_, nullptr); }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // Computes f(x); returns the correctly rounded double.
  double Compute(Function f, double x) {
    mpfr_set_d(diff_, x, MPFR_RNDN);
    switch (f) {
      case Function::kSin:
        mpfr_sin(exact_, diff_, MPFR_RNDN);
        break;
      case Function::kCos:
        mpfr_cos(exact_, diff_, MPFR_RNDN);
        break;
      default:
        mpfr_atan(exact_, diff_, MPFR_RNDN);
        break;
    }
    return mpfr_get_d(exact_, MPFR_RNDN);
  }

  // |y - f(x)| in ulps, for the last Compute; f(x) is finite and nonzero.
  double UlpError(double y) {
    mpfr_sub_d(diff_, exact_, y, MPFR_RNDN);
    mpfr_abs(diff_, diff_, MPFR_RNDN);
    long exponent = mpfr_get_exp(exact_) - 1;  // 2^exponent <= |f(x)|
    if (exponent < -1022) exponent = -1022;
    mpfr_mul_2si(diff_, diff_, 52 - exponent, MPFR_RNDN);
    return mpfr_get_d(diff_, MPFR_RNDN);
  }

 private:
  mpfr_t exact_, diff_;
};

// splitmix64: the same sequence on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1) with 53 random bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  // A float with a random sign, a random significand and a magnitude
  // spread log-uniformly over [2^-20, 2^12): a coordinate of the world.
  float Coordinate() {
    uint64_t r = Next();
    uint32_t exponent = 127 - 20 + static_cast<uint32_t>((r >> 23) % 32);
    uint32_t bits = (static_cast<uint32_t>(r) & 0x007fffffu) | (exponent << 23);
    if (r >> 63) bits |= 0x80000000u;
    return std::bit_cast<float>(bits);
  }

 private:
  uint64_t state_;
};

// Angles in [0, 2 pi), as the heading and elevation of the view produce.
inline std::vector<double> RandomAngles(Random& random, int count) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) xs.push_back(random.Unit() * 6.2831852);
  return xs;
}

// Ratios y / x of float coordinates, as the angle of a direction uses.
inline std::vector<double> RandomRatios(Random& random, int count) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) {
    double y = random.Coordinate();
    double x = random.Coordinate();
    xs.push_back(y / x);
  }
  return xs;
}

// Doubles with uniformly random bit patterns of either sign and any finite
// exponent between min_exponent and max_exponent.
inline std::vector<double> RandomBinades(Random& random, int count, int min_exponent,
                                         int max_exponent) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) {
    uint64_t r = random.Next();
    uint64_t span = static_cast<uint64_t>(max_exponent - min_exponent + 1);
    uint64_t biased = static_cast<uint64_t>(min_exponent + 1023) + (r >> 52) % span;
    xs.push_back(std::bit_cast<double>((r & 0x800fffffffffffffull) | (biased << 52)));
  }
  return xs;
}

inline bool LongTests() {
  const char* value = std::getenv("WINGSIM_LONG_TESTS");
  return value != nullptr && std::string(value) == "1";
}

}  // namespace trig_test
