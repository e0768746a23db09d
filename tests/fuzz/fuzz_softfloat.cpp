// The software IEEE arithmetic against the FPU on arbitrary bit patterns.
// The input is a run of records: one byte choosing the operation, then
// sixteen bytes of operands.  Results must match bit for bit, except that
// any NaN matches any NaN (the payload and sign of a NaN result are not
// fixed by IEEE).  The inline entry points, the operations on unpacked
// operands, the divisions by a prepared divisor, the exact products of
// widened binary32 values (and their sums) and the same operations as
// integers on a fixed grid are checked the same way.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "fuzz_check.h"
#include "numeric/fixed_grid.h"
#include "numeric/softfloat/softfloat.h"
#include "numeric/softfloat/softfloat_exact.h"
#include "numeric/softfloat/softfloat_inline.h"
#include "numeric/softfloat/softfloat_unpacked.h"

namespace {

bool IsNan32(uint32_t bits) { return (bits & 0x7FFFFFFFu) > 0x7F800000u; }
bool IsNan64(uint64_t bits) { return (bits & ~(uint64_t{1} << 63)) > 0x7FF0000000000000ull; }

float F(uint32_t bits) { return std::bit_cast<float>(bits); }
double D(uint64_t bits) { return std::bit_cast<double>(bits); }
uint32_t B(float value) { return std::bit_cast<uint32_t>(value); }
uint64_t B(double value) { return std::bit_cast<uint64_t>(value); }

void Same32(const char* op, uint32_t a, uint32_t b, uint32_t soft, uint32_t hard) {
  FUZZ_CHECK(soft == hard || (IsNan32(soft) && IsNan32(hard)),
             "%s(%08x, %08x): soft %08x, FPU %08x", op, a, b, soft, hard);
}

void Same64(const char* op, uint64_t a, uint64_t b, uint64_t soft, uint64_t hard) {
  FUZZ_CHECK(soft == hard || (IsNan64(soft) && IsNan64(hard)),
             "%s(%016llx, %016llx): soft %016llx, FPU %016llx", op,
             static_cast<unsigned long long>(a), static_cast<unsigned long long>(b),
             static_cast<unsigned long long>(soft), static_cast<unsigned long long>(hard));
}

void SameFlag(const char* op, uint64_t a, uint64_t b, bool soft, bool hard) {
  FUZZ_CHECK(soft == hard, "%s(%016llx, %016llx): soft %d, FPU %d", op,
             static_cast<unsigned long long>(a), static_cast<unsigned long long>(b), soft, hard);
}

// Truncation toward zero, saturating, NaN to the lowest value: written with
// comparisons only, since converting an out-of-range double is undefined.
int16_t HardToI16(double value) {
  if (std::isnan(value) || value <= -32768.0) return INT16_MIN;
  if (value >= 32767.0) return INT16_MAX;
  return static_cast<int16_t>(static_cast<int32_t>(value));
}

uint64_t UnpackedAdd(uint64_t a, uint64_t b) {
  return f64_pack(f64u_add(f64_unpack(a), f64_unpack(b)));
}
uint64_t UnpackedSub(uint64_t a, uint64_t b) {
  return f64_pack(f64u_sub(f64_unpack(a), f64_unpack(b)));
}
uint64_t UnpackedMul(uint64_t a, uint64_t b) {
  return f64_pack(f64u_mul(f64_unpack(a), f64_unpack(b)));
}
uint64_t UnpackedDivBy(uint64_t a, uint64_t b) {
  return f64_pack(f64u_div_by(f64_unpack(a), f64u_reciprocal(f64_unpack(b))));
}

// The rounding to 53 bits of a 126-bit integer (sign-extended from bit
// 125), back from the FPU's conversion exactly.
void CheckGridRounding(uint64_t a, uint64_t b) {
  const unsigned shift = static_cast<unsigned>(b & 127) % 126;  // narrower values too
  const auto v =
      static_cast<GridInt>((static_cast<unsigned __int128>(a) << 64 | b) << 2) >> (2 + shift);
  const GridInt soft = RoundTo53Bits(v), hard = static_cast<GridInt>(static_cast<double>(v));
  FUZZ_CHECK(soft == hard, "RoundTo53Bits(%016llx%016llx >> %u)",
             static_cast<unsigned long long>(a), static_cast<unsigned long long>(b), shift);
}

// (x0 * x1 - x2 * x3) * x0 for four binary32 values on their common grid,
// when they fit it and the result is not zero.
void CheckGridChain(uint64_t a, uint64_t b) {
  const uint32_t x[4] = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                         static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)};
  GridParts parts[4];
  int place = kGridAnyPlace, width = 0;
  for (int i = 0; i < 4; ++i) {
    if (!PartsOfF32(x[i], parts[i])) return;
    place = std::min(place, LowestPlace(parts[i]));
  }
  if (place == kGridAnyPlace) return;
  for (const GridParts& p : parts) width = std::max(width, WidthOnGrid(p, place));
  if (3 * width + 2 > 127) return;
  GridWide w[4];
  for (int i = 0; i < 4; ++i) w[i] = OnGrid(parts[i], place);
  const GridValue soft = (w[0] * w[1] - w[2] * w[3]) * w[0];
  if (soft.v == 0) return;
  uint64_t sig;
  int field;
  bool negative;
  SplitGridValue(soft, 3 * place, sig, field, negative);
  const uint64_t soft_bits =
      (uint64_t{negative} << 63) | ((static_cast<uint64_t>(field - 1) << 52) + sig);
  const double d0 = F(x[0]), d1 = F(x[1]), d2 = F(x[2]), d3 = F(x[3]);
  Same64("grid chain", a, b, soft_bits, B((d0 * d1 - d2 * d3) * d0));
}

void CheckInlineAndUnpacked(int op, uint64_t a, uint64_t b) {
  const auto a32 = static_cast<uint32_t>(a);
  switch (op) {
    case 0:
      return Same64("f64_add_inline", a, b, f64_add_inline(a, b), B(D(a) + D(b)));
    case 1:
      return Same64("f64_mul_inline", a, b, f64_mul_inline(a, b), B(D(a) * D(b)));
    case 2:
      return Same64("f64_div_by", a, b, f64_div_by(a, f64_reciprocal(b)), B(D(a) / D(b)));
    case 3:
      return Same64("f64u_add", a, b, UnpackedAdd(a, b), B(D(a) + D(b)));
    case 4:
      return Same64("f64u_sub", a, b, UnpackedSub(a, b), B(D(a) - D(b)));
    case 5:
      return Same64("f64u_mul", a, b, UnpackedMul(a, b), B(D(a) * D(b)));
    case 6:
      return Same64("f64u_div_by", a, b, UnpackedDivBy(a, b), B(D(a) / D(b)));
    case 7:
      return Same64("f32_unpack_to_f64", a32, 0, f64_pack(f32_unpack_to_f64(a32)),
                    B(static_cast<double>(F(a32))));
    case 8:
      return Same32("f64u_to_f32", a, 0, f64u_to_f32(f64_unpack(a)), B(static_cast<float>(D(a))));
    case 9: {
      const int16_t inline_value = f64_to_i16_inline(a);
      const int16_t unpacked = f64u_to_i16(f64_unpack(a));
      const int16_t hard = HardToI16(D(a));
      FUZZ_CHECK(inline_value == hard && unpacked == hard,
                 "f64_to_i16_inline(%016llx): %d, unpacked %d, expected %d",
                 static_cast<unsigned long long>(a), inline_value, unpacked, hard);
      return;
    }
    case 10: {
      // Two binary32 values widened, multiplied without rounding.
      const auto b32 = static_cast<uint32_t>(b);
      const Unpacked64 product = f64u_mul_exact(f32_unpack_to_f64(a32), f32_unpack_to_f64(b32));
      return Same64("f64u_mul_exact", a32, b32, f64_pack(product),
                    B(static_cast<double>(F(a32)) * static_cast<double>(F(b32))));
    }
    case 11: {
      // Each operand holds two binary32 values; the sum and the difference
      // of their products are exact in binary64 until the one rounding.
      const auto a_hi = static_cast<uint32_t>(a >> 32), b32 = static_cast<uint32_t>(b);
      const auto b_hi = static_cast<uint32_t>(b >> 32);
      const Unpacked64 p = f64u_mul_exact(f32_unpack_to_f64(a32), f32_unpack_to_f64(a_hi));
      const Unpacked64 q = f64u_mul_exact(f32_unpack_to_f64(b32), f32_unpack_to_f64(b_hi));
      const double hard_p = static_cast<double>(F(a32)) * static_cast<double>(F(a_hi));
      const double hard_q = static_cast<double>(F(b32)) * static_cast<double>(F(b_hi));
      Same64("f64u_add_exact", a, b, f64_pack(f64u_add_exact(p, q)), B(hard_p + hard_q));
      return Same64("f64u_sub_exact", a, b, f64_pack(f64u_sub_exact(p, q)), B(hard_p - hard_q));
    }
    case 12:
      return CheckGridRounding(a, b);
    case 13:
      return CheckGridChain(a, b);
  }
}

void CheckOne(uint8_t op, uint64_t a, uint64_t b) {
  const auto a32 = static_cast<uint32_t>(a);
  const auto b32 = static_cast<uint32_t>(b);
  switch (op % 32) {
    case 0:
      return Same32("f32_add", a32, b32, f32_add(a32, b32), B(F(a32) + F(b32)));
    case 1:
      return Same32("f32_sub", a32, b32, f32_sub(a32, b32), B(F(a32) - F(b32)));
    case 2:
      return Same32("f32_mul", a32, b32, f32_mul(a32, b32), B(F(a32) * F(b32)));
    case 3:
      return Same32("f32_div", a32, b32, f32_div(a32, b32), B(F(a32) / F(b32)));
    case 4:
      return Same32("f32_sqrt", a32, 0, f32_sqrt(a32), B(std::sqrt(F(a32))));
    case 5:
      return Same64("f64_add", a, b, f64_add(a, b), B(D(a) + D(b)));
    case 6:
      return Same64("f64_sub", a, b, f64_sub(a, b), B(D(a) - D(b)));
    case 7:
      return Same64("f64_mul", a, b, f64_mul(a, b), B(D(a) * D(b)));
    case 8:
      return Same64("f64_div", a, b, f64_div(a, b), B(D(a) / D(b)));
    case 9:
      return Same64("f64_sqrt", a, 0, f64_sqrt(a), B(std::sqrt(D(a))));
    case 10: {
      // A pure sign flip: exact bits, NaNs included.
      const uint64_t soft = f64_neg(a);
      FUZZ_CHECK(soft == (a ^ (uint64_t{1} << 63)), "f64_neg(%016llx): %016llx",
                 static_cast<unsigned long long>(a), static_cast<unsigned long long>(soft));
      return;
    }
    case 11:
      return SameFlag("f64_eq", a, b, f64_eq(a, b), D(a) == D(b));
    case 12:
      return SameFlag("f64_lt", a, b, f64_lt(a, b), D(a) < D(b));
    case 13:
      return SameFlag("f64_le", a, b, f64_le(a, b), D(a) <= D(b));
    case 14:
      return Same64("f32_to_f64", a32, 0, f32_to_f64(a32), B(static_cast<double>(F(a32))));
    case 15:
      return Same32("f64_to_f32", a, 0, f64_to_f32(a), B(static_cast<float>(D(a))));
    case 16: {
      const auto n = static_cast<int32_t>(a32);
      return Same64("i32_to_f64", a32, 0, i32_to_f64(n), B(static_cast<double>(n)));
    }
    case 17: {
      const int16_t soft = f64_to_i16(a);
      const int16_t hard = HardToI16(D(a));
      FUZZ_CHECK(soft == hard, "f64_to_i16(%016llx): soft %d, expected %d",
                 static_cast<unsigned long long>(a), soft, hard);
      return;
    }
    default:
      return CheckInlineAndUnpacked(op % 32 - 18, a, b);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  while (!input.Empty()) {
    const uint8_t op = input.Byte();
    const auto a = input.Take<uint64_t>();
    const auto b = input.Take<uint64_t>();
    CheckOne(op, a, b);
  }
  return 0;
}
