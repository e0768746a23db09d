// Prints the constant tables of src/numeric/trig/ (bits of 2/pi, the pieces
// of pi/2, and the double-double tables of sin, cos and atan), computed with
// MPFR at 400 bits, and the complements pi/2 - atan(i/64) that Atan forms
// from its table in double arithmetic.  Not part of the build; to regenerate:
//   g++ -O1 -o gen_trig_tables tools/trig_tables/gen_trig_tables.cpp -lmpfr -lgmp
//   ./gen_trig_tables
// then copy the arrays into trig_tables.cpp and the pi/2 pieces into
// reduce_pi_over_2.cpp and trig_internal.h.
#include <mpfr.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPrecision = 400;
constexpr int kTableSteps = 64;  // table points are i / 64
constexpr int kSinCosEntries = 53;
constexpr int kAtanEntries = 65;
constexpr int kTwoOverPiWords = 20;

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Splits v into hi = round(v), lo = round(v - hi).
void SplitDD(const mpfr_t v, uint64_t& hi, uint64_t& lo) {
  mpfr_t t;
  mpfr_init2(t, kPrecision);
  double h = mpfr_get_d(v, MPFR_RNDN);
  mpfr_sub_d(t, v, h, MPFR_RNDN);
  double l = mpfr_get_d(t, MPFR_RNDN);
  hi = Bits(h);
  lo = Bits(l);
  mpfr_clear(t);
}

void PrintTwoOverPi() {
  mpfr_t v;
  mpfr_init2(v, kPrecision * 4);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_ui_div(v, 2, v, MPFR_RNDN);
  std::printf("const uint64_t kTwoOverPiBits[%d] = {\n", kTwoOverPiWords);
  for (int i = 0; i < kTwoOverPiWords; ++i) {
    mpfr_mul_2ui(v, v, 64, MPFR_RNDN);
    uint64_t word = mpfr_get_ui(v, MPFR_RNDZ);
    mpfr_sub_ui(v, v, word, MPFR_RNDN);
    std::printf("    0x%016" PRIx64 "ull,\n", word);
  }
  std::printf("};\n\n");
  mpfr_clear(v);
}

// pi/2 as P1 + P2 + P3 (33 significant bits each, truncated) + P4 (rounded).
void PrintPiOverTwoPieces() {
  mpfr_t rest, piece;
  mpfr_init2(rest, kPrecision);
  mpfr_init2(piece, 33);
  mpfr_const_pi(rest, MPFR_RNDN);
  mpfr_div_2ui(rest, rest, 1, MPFR_RNDN);
  uint64_t hi, lo;
  SplitDD(rest, hi, lo);
  std::printf("// pi/2 = hi + lo\nconstexpr uint64_t kPiOverTwoHi = 0x%016" PRIx64
              "ull;\nconstexpr uint64_t kPiOverTwoLo = 0x%016" PRIx64 "ull;\n",
              hi, lo);
  for (int i = 1; i <= 3; ++i) {
    mpfr_set(piece, rest, MPFR_RNDZ);
    mpfr_sub(rest, rest, piece, MPFR_RNDN);
    std::printf("constexpr uint64_t kPiOverTwoPart%d = 0x%016" PRIx64 "ull;\n", i,
                Bits(mpfr_get_d(piece, MPFR_RNDN)));
  }
  std::printf("constexpr uint64_t kPiOverTwoPart4 = 0x%016" PRIx64 "ull;\n",
              Bits(mpfr_get_d(rest, MPFR_RNDN)));
  mpfr_const_pi(rest, MPFR_RNDN);
  mpfr_ui_div(rest, 2, rest, MPFR_RNDN);
  std::printf("constexpr uint64_t kTwoOverPi = 0x%016" PRIx64 "ull;\n\n",
              Bits(mpfr_get_d(rest, MPFR_RNDN)));
  mpfr_clears(rest, piece, nullptr);
}

void PrintTable(const char* name, int entries, int (*f)(mpfr_t, const mpfr_t, mpfr_rnd_t),
                int (*g)(mpfr_t, const mpfr_t, mpfr_rnd_t)) {
  mpfr_t a, v;
  mpfr_inits2(kPrecision, a, v, nullptr);
  std::printf("const uint64_t %s[%d][%d] = {\n", name, entries, g ? 4 : 2);
  for (int i = 0; i < entries; ++i) {
    mpfr_set_si(a, i, MPFR_RNDN);
    mpfr_div_si(a, a, kTableSteps, MPFR_RNDN);
    uint64_t hi, lo;
    f(v, a, MPFR_RNDN);
    SplitDD(v, hi, lo);
    std::printf("    {0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull", hi, lo);
    if (g) {
      g(v, a, MPFR_RNDN);
      SplitDD(v, hi, lo);
      std::printf(", 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull", hi, lo);
    }
    std::printf("},\n");
  }
  std::printf("};\n\n");
  mpfr_clears(a, v, nullptr);
}

double FromBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// pi/2 - atan(i / 64) as Atan forms it from the atan table's double-double
// (double arithmetic, rounded at every step as there): a two-sum with pi/2's
// high part, then a fast two-sum with the low parts' difference added.
void PrintAtanComplementTable() {
  mpfr_t v, a;
  mpfr_inits2(kPrecision, v, a, nullptr);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_div_ui(v, v, 2, MPFR_RNDN);
  uint64_t pi_hi_bits, pi_lo_bits;
  SplitDD(v, pi_hi_bits, pi_lo_bits);
  double pi_hi = FromBits(pi_hi_bits), pi_lo = FromBits(pi_lo_bits);
  std::printf("const uint64_t kAtanComplementTable[%d][2] = {\n", kAtanEntries);
  for (int i = 0; i < kAtanEntries; ++i) {
    mpfr_set_si(a, i, MPFR_RNDN);
    mpfr_div_si(a, a, kTableSteps, MPFR_RNDN);
    mpfr_atan(v, a, MPFR_RNDN);
    uint64_t hi_bits, lo_bits;
    SplitDD(v, hi_bits, lo_bits);
    double hi = FromBits(hi_bits), lo = FromBits(lo_bits);
    volatile double s = pi_hi + -hi;  // volatile: every step rounded to double
    volatile double b_part = s - pi_hi;
    volatile double a_part = s - b_part;
    volatile double e = (pi_hi - a_part) + (-hi - b_part);
    volatile double low = e + (pi_lo - lo);
    volatile double s2 = s + low;
    volatile double e2 = low - (s2 - s);
    std::printf("    {0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},\n", Bits(s2), Bits(e2));
  }
  std::printf("};\n\n");
  mpfr_clears(v, a, nullptr);
}

}  // namespace

int main() {
  PrintTwoOverPi();
  PrintPiOverTwoPieces();
  PrintTable("kSinCosTable", kSinCosEntries, mpfr_sin, mpfr_cos);
  PrintTable("kAtanTable", kAtanEntries, mpfr_atan, nullptr);
  PrintAtanComplementTable();
  return 0;
}
