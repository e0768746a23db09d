// Each operation of the software IEEE library beside the FPU and beside the
// compiler runtime's soft-float routines, on the same normal operands.
// Names are "<operation>/<ours|inline|unpacked|by_recip|exact|crt|hard>" ("inline"
// is the entry point of softfloat_inline.h, where there is one; "unpacked"
// the operation of softfloat_unpacked.h on operands unpacked beforehand, its
// result left unpacked; "by_recip" a division by a divisor prepared
// beforehand; "exact" the product of two binary32 values widened
// beforehand, or the sum or difference of two such products; "grid" the
// same on the fixed integer grid: a rounded sum or difference of two exact
// products, and a rounded product of such a sum and a binary32 operand);
// tools/softfloat_bench_table.py turns a JSON run into a table.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/fixed_grid.h"
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_exact.h"
#include "numeric/softfloat/softfloat_inline.h"
#include "numeric/softfloat/softfloat_unpacked.h"

extern "C" {
// Declared by hand and called by name, so that the runtime's routine runs where a plain + or *
// would compile to an FPU instruction. The linker does not check C signatures: each one here must
// match the runtime's own.
double __adddf3(double, double);
double __subdf3(double, double);
double __muldf3(double, double);
double __divdf3(double, double);
float __addsf3(float, float);
float __subsf3(float, float);
float __mulsf3(float, float);
float __divsf3(float, float);
// The comparisons answer by their relation to zero and not by a truth value: __eqdf2 gives 0 for
// equal, __ltdf2 a negative number for less, __ledf2 at most 0 for less or equal. The rows in
// kRows test accordingly.
int __eqdf2(double, double);
int __ltdf2(double, double);
int __ledf2(double, double);
double __extendsfdf2(float);
float __truncdfsf2(double);
double __floatsidf(int);
int __fixdfsi(double);
}

namespace {

double D(uint64_t x) { return std::bit_cast<double>(x); }
// Operands of every format travel in a uint64_t, so that one Op type serves all rows; a binary32
// value sits in the low half and the high half is dropped here.
float F(uint64_t x) { return std::bit_cast<float>(static_cast<uint32_t>(x)); }
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

constexpr size_t kCount = 1024;  // a power of two

// Bit patterns, not numbers: a[i] and b[i] are the two operands of one call, and both vectors hold
// kCount entries.
struct OperandSet {
  std::vector<uint64_t> a, b;
};

// A SplitMix64 step: the state moves on by a fixed odd constant and a scrambled copy is returned.
// Nothing random enters from outside, so each run times the same operands and its figures can be
// set beside those of another run.
uint64_t Mix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Normal numbers of either sign with exponents within 2^+-20: the values a
// simulation works with.  Integer operands are random int32_t.
OperandSet MakeOperands(int format) {
  OperandSet set;
  // Each format has its own seed (12409 for 64, 12377 for 32, 12345 for integers), so the sets are
  // not the same bits cut to different widths.
  uint64_t state = 12345 + format;
  for (size_t i = 0; i < kCount; ++i) {
    uint64_t x[2];
    for (uint64_t& v : x) {
      uint64_t r = Mix(state);
      // The top six bits give 0..63, the remainder 0..40 and the offset -20..20. For example 50
      // leaves 9 and gives -11. The values 41..63 wrap round, so offsets from -20 to 2 come up
      // twice as often as the others.
      int exp_offset = static_cast<int>(r >> 58) % 41 - 20;
      if (format == 64) {
        // The mask keeps the sign and the 52 fraction bits of r and clears the exponent field for
        // the new one. That field lies in 1003..1043, far from 0 and 2047, so no zero, subnormal,
        // infinity or NaN can arise.
        v = (r & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(1023 + exp_offset) << 52);
      } else if (format == 32) {
        // The same for binary32: sign and 23 fraction bits are kept, everything above bit 31 is
        // cleared, and the exponent field lies in 107..147, within the normal range 1..254.
        v = (r & 0x807FFFFFull) | (static_cast<uint64_t>(127 + exp_offset) << 23);
      } else {
        v = static_cast<uint32_t>(r);
      }
    }
    set.a.push_back(x[0]);
    set.b.push_back(x[1]);
  }
  return set;
}

// The first call builds all three sets, whichever format it asks for; later calls only pick one.
// Any format but 64 and 32 gives the integers. The references stay valid to the end of the
// program.
const OperandSet& Operands(int format) {
  static const OperandSet f64 = MakeOperands(64);
  static const OperandSet f32 = MakeOperands(32);
  static const OperandSet i32 = MakeOperands(0);
  return format == 64 ? f64 : format == 32 ? f32 : i32;
}

using Op = uint64_t (*)(uint64_t, uint64_t);

// The operand set is fetched before the loop, so building it is not timed. No result feeds the
// next call, so the processor can overlap iterations: the figure is not the latency of a dependent
// chain.
void Run(benchmark::State& state, int format, Op op) {
  const OperandSet& set = Operands(format);
  const uint64_t* a = set.a.data();
  const uint64_t* b = set.b.data();
  size_t i = 0;
  for (auto _ : state) {
    uint64_t r = op(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    // Wraps without a division: 1023 + 1 = 1024, and 1024 & 1023 = 0. This holds only while kCount
    // is a power of two.
    i = (i + 1) & (kCount - 1);
  }
}

// The same operands unpacked, and as prepared divisors.
struct PreparedSet {
  // Entry i of a and b is entry i of Operands(64), so the unpacked variants work on the same pairs
  // as the rows of kRows.
  std::vector<Unpacked64> a, b;
  std::vector<Reciprocal64> divisor;
  std::vector<uint32_t> a32;
  std::vector<Unpacked64> wide_a, wide_b;        // binary32 operands widened
  std::vector<Unpacked64> product_a, product_b;  // exact products of those
  // The binary32 operands on one grid, as the projection puts a frame's
  // values (a few bits apart), their exact products and rounded sums.
  std::vector<GridWide> grid_a, grid_b;
  std::vector<GridExact> grid_product_a, grid_product_b;
  std::vector<GridValue> grid_sum;
};

// A binary32 value's significand, signed, shifted by a few places.
GridWide OnSharedGrid(uint32_t bits, size_t i) {
  // Puts back the leading 1 that binary32 leaves implicit, giving a magnitude from 2^23 up to 2^24
  // - 1. The exponent field is dropped: the shift below takes its place.
  const int64_t sig = (bits & 0x7FFFFF) | 0x800000;
  // The shift is 0..7, so the magnitude stays below 2^31. For example 1.5f has the significand
  // 0xC00000 = 12582912; with i = 10 it is shifted by 2 to 50331648, and -1.5f gives the same
  // negated.
  return GridWide{((bits >> 31) ? -sig : sig) << (i % 8)};
}

// Built once, on the first call, from the sets of Operands. The three loops must keep their order,
// as each reads vectors that the one before has filled to the end.
const PreparedSet& Prepared() {
  static const PreparedSet set = [] {
    PreparedSet p;
    const OperandSet& f64 = Operands(64);
    const OperandSet& f32 = Operands(32);
    for (size_t i = 0; i < kCount; ++i) {
      p.a.push_back(f64_unpack(f64.a[i]));
      p.b.push_back(f64_unpack(f64.b[i]));
      // Made from the same b[i] as the plain division, so a[i] by divisor[i] is the quotient that
      // the f64_div row computes.
      p.divisor.push_back(f64_reciprocal(f64.b[i]));
      p.a32.push_back(static_cast<uint32_t>(f32.a[i]));
      p.wide_a.push_back(f32_unpack_to_f64(static_cast<uint32_t>(f32.a[i])));
      p.wide_b.push_back(f32_unpack_to_f64(static_cast<uint32_t>(f32.b[i])));
    }
    // A loop of its own because it reads ahead: at i = 0 it already needs wide_a[1] and wide_b[3],
    // which the first loop would not yet have pushed.
    for (size_t i = 0; i < kCount; ++i) {
      p.product_a.push_back(f64u_mul_exact(p.wide_a[i], p.wide_b[i]));
      // Other factors than product_a has at this index; with the same ones every f64_sub/exact
      // would subtract equal products. The remainder wraps the end: i = 1023 takes wide_a[0] and
      // wide_b[2].
      p.product_b.push_back(f64u_mul_exact(p.wide_a[(i + 1) % kCount], p.wide_b[(i + 3) % kCount]));
      p.grid_a.push_back(OnSharedGrid(static_cast<uint32_t>(f32.a[i]), i));
      // i / 8 changes the shift only every eighth entry, while grid_a's changes at each. So 64
      // entries in a row go through all pairs of shifts; i = 10 has 2 for a and 1 for b.
      p.grid_b.push_back(OnSharedGrid(static_cast<uint32_t>(f32.b[i]), i / 8));
    }
    for (size_t i = 0; i < kCount; ++i) {
      // Both factors are below 2^31 in magnitude, so a product is below 2^62 and the sum or
      // difference of two below 2^63.
      p.grid_product_a.push_back(p.grid_a[i] * p.grid_b[i]);
      p.grid_product_b.push_back(p.grid_a[(i + 1) % kCount] * p.grid_b[(i + 3) % kCount]);
      p.grid_sum.push_back(p.grid_product_a[i] + p.grid_product_b[i]);
    }
    return p;
  }();
  return set;
}

// Run's loop for operations whose operands or results are not plain bits. op gets the whole set
// and an index and picks its own vectors, so the loads count in the time as they do in Run.
template <typename Op>
void RunPrepared(benchmark::State& state, Op op) {
  const PreparedSet& set = Prepared();
  size_t i = 0;
  for (auto _ : state) {
    // The result keeps op's own type, so an unpacked one is not packed first, which would add to
    // the time.
    auto r = op(set, i);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kCount - 1);
  }
}

// The part of a name before the slash repeats a kRows name where there is such a row, so that the
// variants of one operation belong together.
void RegisterPrepared() {
  using P = const PreparedSet&;
  benchmark::RegisterBenchmark("f64_add/unpacked", RunPrepared<Unpacked64 (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_add(p.a[i], p.b[i]); });
  benchmark::RegisterBenchmark("f64_sub/unpacked", RunPrepared<Unpacked64 (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_sub(p.a[i], p.b[i]); });
  benchmark::RegisterBenchmark("f64_mul/unpacked", RunPrepared<Unpacked64 (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_mul(p.a[i], p.b[i]); });
  // Two 24-bit significands make a product of at most 48 bits, which fits the 53 of binary64:
  // nothing has to be rounded. The widening was done in Prepared and is not timed.
  benchmark::RegisterBenchmark(
      "f64_mul/exact", RunPrepared<Unpacked64 (*)(P, size_t)>,
      [](P p, size_t i) { return f64u_mul_exact(p.wide_a[i], p.wide_b[i]); });
  benchmark::RegisterBenchmark(
      "f64_add/exact", RunPrepared<Unpacked64 (*)(P, size_t)>,
      [](P p, size_t i) { return f64u_add_exact(p.product_a[i], p.product_b[i]); });
  benchmark::RegisterBenchmark(
      "f64_sub/exact", RunPrepared<Unpacked64 (*)(P, size_t)>,
      [](P p, size_t i) { return f64u_sub_exact(p.product_a[i], p.product_b[i]); });
  benchmark::RegisterBenchmark(
      "f64_add/grid", RunPrepared<GridValue (*)(P, size_t)>,
      [](P p, size_t i) { return p.grid_product_a[i] + p.grid_product_b[i]; });
  benchmark::RegisterBenchmark(
      "f64_sub/grid", RunPrepared<GridValue (*)(P, size_t)>,
      [](P p, size_t i) { return p.grid_product_a[i] - p.grid_product_b[i]; });
  // grid_sum[i] was formed with grid_b[i] and grid_b[i + 3]; the offset 5 picks a multiplier that
  // is not among them.
  benchmark::RegisterBenchmark(
      "f64_mul/grid", RunPrepared<GridValue (*)(P, size_t)>,
      [](P p, size_t i) { return p.grid_sum[i] * p.grid_b[(i + 5) % kCount]; });
  benchmark::RegisterBenchmark("f64_div/unpacked", RunPrepared<Unpacked64 (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_div_by(p.a[i], p.divisor[i]); });
  // The dividend is stored only unpacked, so f64_pack runs inside the timed call and is part of
  // this figure.
  benchmark::RegisterBenchmark(
      "f64_div/by_recip", RunPrepared<uint64_t (*)(P, size_t)>,
      [](P p, size_t i) { return f64_div_by(f64_pack(p.a[i]), p.divisor[i]); });
  // The cost that the two divisions above leave out: with it one can tell from how many divisions
  // by one divisor the preparation pays.
  benchmark::RegisterBenchmark("f64_reciprocal/inline", RunPrepared<Reciprocal64 (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_reciprocal(p.b[i]); });
  benchmark::RegisterBenchmark("f32_to_f64/unpacked", RunPrepared<Unpacked64 (*)(P, size_t)>,
                               [](P p, size_t i) { return f32_unpack_to_f64(p.a32[i]); });
  benchmark::RegisterBenchmark("f64_to_f32/unpacked", RunPrepared<uint32_t (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_to_f32(p.a[i]); });
  benchmark::RegisterBenchmark("f64_to_i16/unpacked", RunPrepared<int16_t (*)(P, size_t)>,
                               [](P p, size_t i) { return f64u_to_i16(p.a[i]); });
}

struct Row {
  const char* name;
  // Selects the operand set for Operands: 64, 32, or 0 for int32_t.
  int format;
  Op ours, inline_entry, crt, hard;  // null where there is no such routine
};

// clang-format off
const Row kRows[] = {
  {"f64_add", 64, [](uint64_t a, uint64_t b) { return f64_add(a, b); },
   [](uint64_t a, uint64_t b) { return f64_add_inline(a, b); },
   [](uint64_t a, uint64_t b) { return Bits(__adddf3(D(a), D(b))); },
   [](uint64_t a, uint64_t b) { return Bits(D(a) + D(b)); }},
  {"f64_sub", 64, [](uint64_t a, uint64_t b) { return f64_sub(a, b); },
   [](uint64_t a, uint64_t b) { return f64_sub_inline(a, b); },
   [](uint64_t a, uint64_t b) { return Bits(__subdf3(D(a), D(b))); },
   [](uint64_t a, uint64_t b) { return Bits(D(a) - D(b)); }},
  {"f64_mul", 64, [](uint64_t a, uint64_t b) { return f64_mul(a, b); },
   [](uint64_t a, uint64_t b) { return f64_mul_inline(a, b); },
   [](uint64_t a, uint64_t b) { return Bits(__muldf3(D(a), D(b))); },
   [](uint64_t a, uint64_t b) { return Bits(D(a) * D(b)); }},
  {"f64_div", 64, [](uint64_t a, uint64_t b) { return f64_div(a, b); },
   [](uint64_t a, uint64_t b) { return f64_div_inline(a, b); },
   [](uint64_t a, uint64_t b) { return Bits(__divdf3(D(a), D(b))); },
   [](uint64_t a, uint64_t b) { return Bits(D(a) / D(b)); }},
  {"f64_sqrt", 64, [](uint64_t a, uint64_t) { return f64_sqrt(a & ~(1ull << 63)); }, nullptr,
   nullptr,
   [](uint64_t a, uint64_t) { return Bits(__builtin_sqrt(D(a & ~(1ull << 63)))); }},
  {"f64_eq", 64, [](uint64_t a, uint64_t b) -> uint64_t { return f64_eq(a, b); },
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_eq_inline(a, b); },
   [](uint64_t a, uint64_t b) -> uint64_t { return __eqdf2(D(a), D(b)) == 0; },
   [](uint64_t a, uint64_t b) -> uint64_t { return D(a) == D(b); }},
  {"f64_lt", 64, [](uint64_t a, uint64_t b) -> uint64_t { return f64_lt(a, b); },
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_lt_inline(a, b); },
   [](uint64_t a, uint64_t b) -> uint64_t { return __ltdf2(D(a), D(b)) < 0; },
   [](uint64_t a, uint64_t b) -> uint64_t { return D(a) < D(b); }},
  {"f64_le", 64, [](uint64_t a, uint64_t b) -> uint64_t { return f64_le(a, b); },
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_le_inline(a, b); },
   [](uint64_t a, uint64_t b) -> uint64_t { return __ledf2(D(a), D(b)) <= 0; },
   [](uint64_t a, uint64_t b) -> uint64_t { return D(a) <= D(b); }},
  {"f32_add", 32, [](uint64_t a, uint64_t b) -> uint64_t { return f32_add(a, b); },
   nullptr,
   [](uint64_t a, uint64_t b) { return Bits(__addsf3(F(a), F(b))); },
   [](uint64_t a, uint64_t b) { return Bits(F(a) + F(b)); }},
  {"f32_sub", 32, [](uint64_t a, uint64_t b) -> uint64_t { return f32_sub(a, b); },
   nullptr,
   [](uint64_t a, uint64_t b) { return Bits(__subsf3(F(a), F(b))); },
   [](uint64_t a, uint64_t b) { return Bits(F(a) - F(b)); }},
  {"f32_mul", 32, [](uint64_t a, uint64_t b) -> uint64_t { return f32_mul(a, b); },
   nullptr,
   [](uint64_t a, uint64_t b) { return Bits(__mulsf3(F(a), F(b))); },
   [](uint64_t a, uint64_t b) { return Bits(F(a) * F(b)); }},
  {"f32_div", 32, [](uint64_t a, uint64_t b) -> uint64_t { return f32_div(a, b); },
   nullptr,
   [](uint64_t a, uint64_t b) { return Bits(__divsf3(F(a), F(b))); },
   [](uint64_t a, uint64_t b) { return Bits(F(a) / F(b)); }},
  {"f32_sqrt", 32, [](uint64_t a, uint64_t) -> uint64_t { return f32_sqrt(a & 0x7FFFFFFF); }, nullptr,
   nullptr,
   [](uint64_t a, uint64_t) { return Bits(__builtin_sqrtf(F(a & 0x7FFFFFFF))); }},
  {"f32_to_f64", 32, [](uint64_t a, uint64_t) { return f32_to_f64(a); },
   [](uint64_t a, uint64_t) { return f32_to_f64_inline(a); },
   [](uint64_t a, uint64_t) { return Bits(__extendsfdf2(F(a))); },
   [](uint64_t a, uint64_t) { return Bits(static_cast<double>(F(a))); }},
  {"f64_to_f32", 64, [](uint64_t a, uint64_t) -> uint64_t { return f64_to_f32(a); },
   [](uint64_t a, uint64_t) -> uint64_t { return f64_to_f32_inline(a); },
   [](uint64_t a, uint64_t) { return Bits(__truncdfsf2(D(a))); },
   [](uint64_t a, uint64_t) { return Bits(static_cast<float>(D(a))); }},
  {"i32_to_f64", 0, [](uint64_t a, uint64_t) { return i32_to_f64(static_cast<int32_t>(a)); },
   nullptr,
   [](uint64_t a, uint64_t) { return Bits(__floatsidf(static_cast<int32_t>(a))); },
   [](uint64_t a, uint64_t) { return Bits(static_cast<double>(static_cast<int32_t>(a))); }},
  // The runtime's nearest routine truncates to int32_t without saturating.
  {"f64_to_i16", 64, [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(f64_to_i16(a)); },
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(f64_to_i16_inline(a)); },
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(__fixdfsi(D(a))); },
   [](uint64_t a, uint64_t) -> uint64_t {
     // The bounds are tested before the cast, as converting a double outside int32_t's range is
     // undefined. The operands reach almost 2^21, so both limits do come up: -40000.0 gives 0x8000
     // and 40000.0 gives 32767.
     double d = D(a);
     // Written with a negation so that a NaN, for which every comparison is false, would also end
     // here and not reach the cast.
     if (!(d > -32768.0)) return static_cast<uint16_t>(INT16_MIN);
     if (d >= 32767.0) return INT16_MAX;
     // The cast to int32_t truncates toward zero, and uint16_t keeps the sign from spreading into
     // the upper bits of the result: -2.75 becomes -2 and is returned as 0xFFFE.
     return static_cast<uint16_t>(static_cast<int32_t>(d));
   }},
};
// clang-format on

const bool kRegistered = [] {
  // Runs while the file's globals are initialized, before main, so the benchmarks are registered
  // by the time the library looks for them. kRows has to stay above it.
  for (const Row& row : kRows) {
    const std::pair<const char*, Op> variants[] = {
        {"ours", row.ours}, {"inline", row.inline_entry}, {"crt", row.crt}, {"hard", row.hard}};
    for (const auto& [variant, op] : variants) {
      // A null would be called in the timed loop. f64_sqrt, for one, has neither an inline nor a
      // runtime routine and registers only f64_sqrt/ours and f64_sqrt/hard.
      if (op == nullptr) continue;
      std::string name = std::string(row.name) + "/" + variant;
      benchmark::RegisterBenchmark(name.c_str(), Run, row.format, op);
    }
  }
  RegisterPrepared();
  return true;
}();

}  // namespace
