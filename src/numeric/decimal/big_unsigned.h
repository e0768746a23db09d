// A non-negative integer of fixed capacity on the stack, with just the
// operations the exact decimal conversion needs.
#pragma once

#include <cstdint>

class BigUnsigned {
 public:
  // 3072 bits: the largest operand of the conversion, 800 significant
  // digits scaled by 2^63 or 5^1123 times 2^63, stays below 2700 bits.
  static constexpr int kCapacity = 48;

  BigUnsigned() = default;
  explicit BigUnsigned(uint64_t value);

  // this = this * factor + addend
  void MultiplyAdd(uint64_t factor, uint64_t addend);
  void MultiplyPowerOfFive(int64_t power);
  void ShiftLeft(int64_t bits);
  // this -= factor * other; the result must not be negative.
  void SubtractMultiple(const BigUnsigned& other, uint64_t factor);

  int64_t BitLength() const;
  bool IsZero() const { return size_ == 0; }
  // The 128 bits of floor(this / 2^shift) from bit 0 up.
  unsigned __int128 BitsFrom(int64_t shift) const;
  // Whether any bit below position shift is set.
  bool AnyBitBelow(int64_t shift) const;

  friend int Compare(const BigUnsigned& a, const BigUnsigned& b);

 private:
  uint64_t Limb(int64_t index) const { return index < size_ ? limbs_[index] : 0; }
  void Trim();

  int size_ = 0;  // limbs in use; the top one is non-zero
  uint64_t limbs_[kCapacity] = {};
};

// Divides remainder by divisor when the quotient is known to be below
// 2^64: returns the quotient and leaves the remainder in remainder.
uint64_t DivideWithSmallQuotient(BigUnsigned& remainder, const BigUnsigned& divisor);
