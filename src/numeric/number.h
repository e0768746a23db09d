// The two floating-point value types of the simulation, F32 (IEEE binary32)
// and F64 (IEEE binary64), chosen at build time:
//   WINGSIM_SOFT_FLOAT=1  every operation in the project's own integer code;
//   WINGSIM_SOFT_FLOAT=0  every operation on the hardware FPU.
// Both backends give the same API and, because every operation is correctly
// rounded IEEE arithmetic, the same bits for the same program.
//
// The API, common to both backends:
//   F64 + - * / F64, unary -, == != < <= > >= (NaN unordered, -0 == +0)
//   F32 widens to F64 implicitly (exact); F64 -> F32 only through ToF32().
//   F32 has no arithmetic of its own: F32 * F32 is formed in binary64.
//   F64::FromBits / ToBits, F32::FromBits / ToBits: raw IEEE bit patterns.
//   F64FromInt(int32_t), TruncToI16(F64) (toward zero, saturating, NaN ->
//   -32768), Sqrt(F64).  Sin, Cos, Atan live in numeric/trig.h.
//   F64Unpacked: an F64 for chains of + - * inside one expression, from
//   Unpack(F64) or Unpack(F32) (widening), back through Pack(), ToF32() or
//   TruncToI16(); the same bits as the chain written with F64.
//   F32Wide: a binary32 value widened, from Widen(F32); F32Wide * F32Wide is
//   an F64Exact, the product in binary64 (exact); F64Exact + - F64Exact is
//   an F64Unpacked.  In every other operation each is the F64Unpacked of the
//   same value.
//   F64Divisor(d): a divisor prepared once for many divisions, F64 / F64Divisor
//   and F64Unpacked / F64Divisor; the same bits as dividing by d.
#pragma once

#ifndef WINGSIM_SOFT_FLOAT
#error "WINGSIM_SOFT_FLOAT must be defined to 0 or 1 by the build"
#endif

#if WINGSIM_SOFT_FLOAT
#include "numeric/number_soft.h"
#else
#include "numeric/number_hard.h"
#endif
