// Prints the constant tables of src/numeric/trig/ (bits of 2/pi, the pieces
// of pi/2, and the double-double tables of sin, cos and atan), computed with
// MPFR at 400 bits.  Not part of the build; to regenerate:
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

}  // namespace

int main() {
  PrintTwoOverPi();
  PrintPiOverTwoPieces();
  PrintTable("kSinCosTable", kSinCosEntries, mpfr_sin, mpfr_cos);
  PrintTable("kAtanTable", kAtanEntries, mpfr_atan, nullptr);
  return 0;
}
