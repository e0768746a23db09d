// The project's own IEEE-754 arithmetic on raw bit patterns: binary32 in a
// uint32_t, binary64 in a uint64_t.  Integer code only; round to nearest,
// ties to even; subnormals, infinities and NaNs as IEEE says.  One operation
// per function (and per source file); shared primitives in
// softfloat_internal.h.
#pragma once

#include <cstdint>

uint32_t f32_add(uint32_t a, uint32_t b);
uint32_t f32_sub(uint32_t a, uint32_t b);
uint32_t f32_mul(uint32_t a, uint32_t b);
uint32_t f32_div(uint32_t a, uint32_t b);
uint32_t f32_sqrt(uint32_t a);

uint64_t f64_add(uint64_t a, uint64_t b);
uint64_t f64_sub(uint64_t a, uint64_t b);
uint64_t f64_mul(uint64_t a, uint64_t b);
uint64_t f64_div(uint64_t a, uint64_t b);
uint64_t f64_sqrt(uint64_t a);
uint64_t f64_neg(uint64_t a);  // sign flip only, NaNs included

bool f64_eq(uint64_t a, uint64_t b);  // NaN unordered, -0 == +0
bool f64_lt(uint64_t a, uint64_t b);
bool f64_le(uint64_t a, uint64_t b);

uint64_t f32_to_f64(uint32_t a);
uint32_t f64_to_f32(uint64_t a);
uint64_t i32_to_f64(int32_t a);
// Truncation toward zero, saturating to [-32768, 32767]; NaN gives -32768.
int16_t f64_to_i16(uint64_t a);
