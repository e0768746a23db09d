// Every operation of the software IEEE library against the FPU, bit for bit;
// any NaN matches any NaN.  The inline entry points are checked the same way,
// on operands of every class, so both their fast paths and their hand-offs
// to the full operations are covered; so are the operations on unpacked
// operands (unpacked from and packed to bits around each one), the
// divisions by a prepared divisor and the exact products of two widened
// binary32 values.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>

#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_exact.h"
#include "numeric/softfloat/softfloat_inline.h"
#include "numeric/softfloat/softfloat_unpacked.h"
#include "softfloat_operands.h"

namespace {

double D(uint64_t x) { return std::bit_cast<double>(x); }
// A binary32 operand travels in the low half of the 64-bit word; the cast drops the upper half.
float F(uint64_t x) { return std::bit_cast<float>(static_cast<uint32_t>(x)); }
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }
// The float's 32 bits are zero-extended, so they compare equal to a uint32_t result of the
// software library widened the same way.
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The reference for conversion to 16 bits: truncation toward zero with saturation. The range has
// to be settled before the cast, since converting a NaN or a value too large for the integer type
// is undefined in C++.
int16_t HardTruncToI16(double d) {
  // Written as a negated comparison so that NaN, for which every ordered comparison is false, also
  // returns INT16_MIN; d <= -32768.0 would let it through to the cast.
  if (!(d > -32768.0)) return INT16_MIN;
  if (d >= 32767.0) return INT16_MAX;
  return static_cast<int16_t>(static_cast<int32_t>(d));
}

// Tells MakeOperands which format to draw and whether the second operand is used.
enum class Operands { kF64Pair, kF32Pair, kF64, kF32, kInt32 };
// How a result is compared: as a float of the format (NaN matches NaN), or
// as plain bits (booleans, integers).
enum class Result { kF64, kF32, kExact };

// One row of the table: the same operation done in software and by the FPU. Both sides take and
// return plain 64-bit words, so operations on binary64, binary32 and integers share one signature
// and one test body. Lambdas in the rows must not capture anything, or they would not convert to
// these function pointers.
struct Operation {
  // Serves as the test's name and seeds its operands, so it must be unique in the table and made
  // of letters, digits and underscores, as GoogleTest requires of parameter names.
  const char* name;
  Operands operands;
  Result result;
  // Rows for operations with one operand ignore b, which MakeOperands sets to zero for them.
  uint64_t (*soft)(uint64_t a, uint64_t b);
  uint64_t (*hard)(uint64_t a, uint64_t b);
};

// clang-format off
const Operation kOperations[] = {
  {"f64_add", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_add(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) + D(b)); }},
  {"f64_sub", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_sub(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) - D(b)); }},
  {"f64_mul", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_mul(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) * D(b)); }},
  {"f64_div", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_div(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) / D(b)); }},
  {"f64_sqrt", Operands::kF64, Result::kF64,
   [](uint64_t a, uint64_t) { return f64_sqrt(a); }, [](uint64_t a, uint64_t) { return Bits(__builtin_sqrt(D(a))); }},
  {"f64_neg", Operands::kF64, Result::kExact,
   [](uint64_t a, uint64_t) { return f64_neg(a); }, [](uint64_t a, uint64_t) { return Bits(-D(a)); }},
  {"f64_eq", Operands::kF64Pair, Result::kExact,
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_eq(a, b); }, [](uint64_t a, uint64_t b) -> uint64_t { return D(a) == D(b); }},
  {"f64_lt", Operands::kF64Pair, Result::kExact,
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_lt(a, b); }, [](uint64_t a, uint64_t b) -> uint64_t { return D(a) < D(b); }},
  {"f64_le", Operands::kF64Pair, Result::kExact,
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_le(a, b); }, [](uint64_t a, uint64_t b) -> uint64_t { return D(a) <= D(b); }},
  {"f64_add_inline", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_add_inline(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) + D(b)); }},
  {"f64_sub_inline", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_sub_inline(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) - D(b)); }},
  {"f64_mul_inline", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_mul_inline(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) * D(b)); }},
  {"f64_div_inline", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_div_inline(a, b); }, [](uint64_t a, uint64_t b) { return Bits(D(a) / D(b)); }},
  {"f64_eq_inline", Operands::kF64Pair, Result::kExact,
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_eq_inline(a, b); }, [](uint64_t a, uint64_t b) -> uint64_t { return D(a) == D(b); }},
  {"f64_lt_inline", Operands::kF64Pair, Result::kExact,
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_lt_inline(a, b); }, [](uint64_t a, uint64_t b) -> uint64_t { return D(a) < D(b); }},
  {"f64_le_inline", Operands::kF64Pair, Result::kExact,
   [](uint64_t a, uint64_t b) -> uint64_t { return f64_le_inline(a, b); }, [](uint64_t a, uint64_t b) -> uint64_t { return D(a) <= D(b); }},
  {"f64_div_by", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_div_by(a, f64_reciprocal(b)); }, [](uint64_t a, uint64_t b) { return Bits(D(a) / D(b)); }},
  {"f64_unpack", Operands::kF64, Result::kExact,
   [](uint64_t a, uint64_t) { return f64_pack(f64_unpack(a)); }, [](uint64_t a, uint64_t) { return a; }},
  {"f64u_add", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_pack(f64u_add(f64_unpack(a), f64_unpack(b))); }, [](uint64_t a, uint64_t b) { return Bits(D(a) + D(b)); }},
  {"f64u_sub", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_pack(f64u_sub(f64_unpack(a), f64_unpack(b))); }, [](uint64_t a, uint64_t b) { return Bits(D(a) - D(b)); }},
  {"f64u_mul", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_pack(f64u_mul(f64_unpack(a), f64_unpack(b))); }, [](uint64_t a, uint64_t b) { return Bits(D(a) * D(b)); }},
  {"f64u_div_by", Operands::kF64Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_pack(f64u_div_by(f64_unpack(a), f64u_reciprocal(f64_unpack(b)))); }, [](uint64_t a, uint64_t b) { return Bits(D(a) / D(b)); }},
  {"f64u_mul_exact", Operands::kF32Pair, Result::kF64,
   [](uint64_t a, uint64_t b) { return f64_pack(f64u_mul_exact(f32_unpack_to_f64(static_cast<uint32_t>(a)), f32_unpack_to_f64(static_cast<uint32_t>(b)))); },
   [](uint64_t a, uint64_t b) { return Bits(static_cast<double>(F(a)) * static_cast<double>(F(b))); }},
  {"f64u_to_f32", Operands::kF64, Result::kF32,
   [](uint64_t a, uint64_t) -> uint64_t { return f64u_to_f32(f64_unpack(a)); }, [](uint64_t a, uint64_t) { return Bits(static_cast<float>(D(a))); }},
  {"f64u_to_i16", Operands::kF64, Result::kExact,
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(f64u_to_i16(f64_unpack(a))); },
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(HardTruncToI16(D(a))); }},
  {"f64_to_i16_inline", Operands::kF64, Result::kExact,
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(f64_to_i16_inline(a)); },
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(HardTruncToI16(D(a))); }},
  {"f32_add", Operands::kF32Pair, Result::kF32,
   [](uint64_t a, uint64_t b) -> uint64_t { return f32_add(a, b); }, [](uint64_t a, uint64_t b) { return Bits(F(a) + F(b)); }},
  {"f32_sub", Operands::kF32Pair, Result::kF32,
   [](uint64_t a, uint64_t b) -> uint64_t { return f32_sub(a, b); }, [](uint64_t a, uint64_t b) { return Bits(F(a) - F(b)); }},
  {"f32_mul", Operands::kF32Pair, Result::kF32,
   [](uint64_t a, uint64_t b) -> uint64_t { return f32_mul(a, b); }, [](uint64_t a, uint64_t b) { return Bits(F(a) * F(b)); }},
  {"f32_div", Operands::kF32Pair, Result::kF32,
   [](uint64_t a, uint64_t b) -> uint64_t { return f32_div(a, b); }, [](uint64_t a, uint64_t b) { return Bits(F(a) / F(b)); }},
  {"f32_sqrt", Operands::kF32, Result::kF32,
   [](uint64_t a, uint64_t) -> uint64_t { return f32_sqrt(a); }, [](uint64_t a, uint64_t) { return Bits(__builtin_sqrtf(F(a))); }},
  {"f32_to_f64", Operands::kF32, Result::kF64,
   [](uint64_t a, uint64_t) { return f32_to_f64(a); }, [](uint64_t a, uint64_t) { return Bits(static_cast<double>(F(a))); }},
  {"f64_to_f32", Operands::kF64, Result::kF32,
   [](uint64_t a, uint64_t) -> uint64_t { return f64_to_f32(a); }, [](uint64_t a, uint64_t) { return Bits(static_cast<float>(D(a))); }},
  {"f32_to_f64_inline", Operands::kF32, Result::kF64,
   [](uint64_t a, uint64_t) { return f32_to_f64_inline(a); }, [](uint64_t a, uint64_t) { return Bits(static_cast<double>(F(a))); }},
  {"f64_to_f32_inline", Operands::kF64, Result::kF32,
   [](uint64_t a, uint64_t) -> uint64_t { return f64_to_f32_inline(a); }, [](uint64_t a, uint64_t) { return Bits(static_cast<float>(D(a))); }},
  {"f32_unpack_to_f64", Operands::kF32, Result::kF64,
   [](uint64_t a, uint64_t) { return f64_pack(f32_unpack_to_f64(static_cast<uint32_t>(a))); }, [](uint64_t a, uint64_t) { return Bits(static_cast<double>(F(a))); }},
  {"i32_to_f64", Operands::kInt32, Result::kExact,
   [](uint64_t a, uint64_t) { return i32_to_f64(static_cast<int32_t>(a)); },
   [](uint64_t a, uint64_t) { return Bits(static_cast<double>(static_cast<int32_t>(a))); }},
  {"f64_to_i16", Operands::kF64, Result::kExact,
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(f64_to_i16(a)); },
   [](uint64_t a, uint64_t) -> uint64_t { return static_cast<uint16_t>(HardTruncToI16(D(a))); }},
};
// clang-format on

void PrintTo(const Operation& op, std::ostream* out) { *out << op.name; }

// Equal bits match under every kind. The float kinds also accept two NaNs with different sign or
// payload, since the choice among NaNs is left to the implementation. Zeros of opposite sign do
// not match, because bits are compared and not values.
bool Matches(Result kind, uint64_t soft, uint64_t hard) {
  switch (kind) {
    case Result::kF64:
      // Only a NaN is unequal to itself, so each half of the bracket tests one side for NaN. A NaN
      // on one side alone still fails.
      return soft == hard || (D(soft) != D(soft) && D(hard) != D(hard));
    case Result::kF32:
      return soft == hard || (F(soft) != F(soft) && F(hard) != F(hard));
    // Used for booleans and integers, and also where a NaN must come through with its exact bits:
    // f64_neg flips only the sign, and f64_unpack followed by f64_pack has to give the operand
    // back.
    case Result::kExact:
      return soft == hard;
  }
  return false;
}

// Fills both words for every kind, since the caller passes them uninitialised. A new kind needs a
// case here that writes a; b is already zero unless a pair is drawn.
void MakeOperands(OperandGenerator& gen, Operands kind, uint64_t* a, uint64_t* b) {
  *b = 0;
  switch (kind) {
    case Operands::kF64Pair:
      gen.Pair(kBinary64, a, b);
      break;
    case Operands::kF32Pair:
      gen.Pair(kBinary32, a, b);
      break;
    case Operands::kF64:
      *a = gen.Value(kBinary64);
      break;
    case Operands::kF32:
      *a = gen.Value(kBinary32);
      break;
    // The cast to uint32_t stops sign extension: -1 is carried as 00000000ffffffff, and the
    // table's lambdas cast it back to int32_t.
    case Operands::kInt32:
      *a = static_cast<uint32_t>(gen.Int32());
      break;
  }
}

// Operands and results are printed as bits in hexadecimal, so a failing case can be copied
// exactly, NaN payloads included. Binary32 values appear with eight leading zeros.
std::string Describe(const Operation& op, uint64_t a, uint64_t b, uint64_t soft, uint64_t hard) {
  char text[160];
  // The four words take 64 characters and the fixed text 13, which leaves over 80 for the name; a
  // longer name would be cut off by snprintf, not overrun the buffer.
  std::snprintf(text, sizeof text,
                "%s(%016" PRIx64 ", %016" PRIx64 ") = %016" PRIx64 ", FPU %016" PRIx64, op.name, a,
                b, soft, hard);
  return text;
}

// Has no state of its own; the operation arrives as the test parameter, and each table row becomes
// a separate test with its own result.
class AgainstFpu : public testing::TestWithParam<Operation> {};

TEST_P(AgainstFpu, AgreesBitForBit) {
  const Operation& op = GetParam();
  // The seed depends on the name and not on the row's position, so adding or reordering rows
  // leaves the operands of the other operations unchanged. Renaming an operation gives it a
  // different sequence.
  OperandGenerator gen(std::hash<std::string>{}(op.name));
  int cases = CasesPerOperation();
  int failures = 0;
  // Stops after ten failures: a broken operation can fail on nearly every case, and a few examples
  // are enough to see a pattern.
  for (int i = 0; i < cases && failures < 10; ++i) {
    uint64_t a, b;
    MakeOperands(gen, op.operands, &a, &b);
    // Both sides get the same words, and each lambda does its own narrowing or unpacking, so the
    // operands need no further preparation here.
    uint64_t soft = op.soft(a, b);
    uint64_t hard = op.hard(a, b);
    if (!Matches(op.result, soft, hard)) {
      ++failures;
      // ADD_FAILURE records the failure without leaving the test, so the loop can go on to collect
      // further examples.
      ADD_FAILURE() << Describe(op, a, b, soft, hard);
    }
  }
}

// ValuesIn makes one test for each row of kOperations, so a new row is picked up without any
// change here.
INSTANTIATE_TEST_SUITE_P(Softfloat, AgainstFpu, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) {
                           // Replaces the default numeric suffix by the operation's name, which
                           // allows a single one to be selected with a filter such as
                           // Softfloat/AgainstFpu.AgreesBitForBit/f64_add.
                           return std::string(info.param.name);
                         });

}  // namespace
