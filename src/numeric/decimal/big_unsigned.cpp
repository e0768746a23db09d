/*
 * Holds an integer as 64-bit limbs, least significant first, and works on it in place with 128-bit
 * products. Operations that change limbs end in Trim, which keeps the top limb in use non-zero;
 * Compare and BitLength depend on that. A result too large is not reported: limbs past kCapacity
 * are dropped, so callers must stay within it. DivideWithSmallQuotient builds on the rest,
 * estimating a quotient from leading bits and correcting it by subtraction.
 */
#include "numeric/decimal/big_unsigned.h"

namespace {

using u128 = unsigned __int128;

// 5^27 is the largest power of five below 2^64.
constexpr int kLargestFivePower = 27;

constexpr uint64_t PowerOfFive(int power) {
  uint64_t value = 1;
  for (int k = 0; k < power; ++k) value *= 5;
  return value;
}

int BitLength64(uint64_t value) { return value == 0 ? 0 : 64 - __builtin_clzll(value); }

}  // namespace

BigUnsigned::BigUnsigned(uint64_t value) {
  limbs_[0] = value;
  size_ = value != 0 ? 1 : 0;
}

void BigUnsigned::Trim() {
  while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
}

void BigUnsigned::MultiplyAdd(uint64_t factor, uint64_t addend) {
  uint64_t carry = addend;
  for (int k = 0; k < size_; ++k) {
    // Cannot overflow: with every operand at 2^64 - 1 the sum is (2^64 - 1) * 2^64, still below
    // 2^128.
    const u128 product = static_cast<u128>(limbs_[k]) * factor + carry;
    limbs_[k] = static_cast<uint64_t>(product);
    carry = static_cast<uint64_t>(product >> 64);
  }
  if (carry != 0 && size_ < kCapacity) limbs_[size_++] = carry;
  Trim();
}

void BigUnsigned::MultiplyPowerOfFive(int64_t power) {
  for (; power >= kLargestFivePower; power -= kLargestFivePower) {
    MultiplyAdd(PowerOfFive(kLargestFivePower), 0);
  }
  if (power > 0) MultiplyAdd(PowerOfFive(static_cast<int>(power)), 0);
}

void BigUnsigned::ShiftLeft(int64_t bits) {
  if (size_ == 0 || bits <= 0) return;
  const int limb_shift = static_cast<int>(bits / 64);
  const int bit_shift = static_cast<int>(bits % 64);
  int new_size = size_ + limb_shift + 1;
  if (new_size > kCapacity) new_size = kCapacity;
  // From the top down, because each limb is built from limbs at or below it that must still hold
  // their old values.
  for (int k = new_size - 1; k >= 0; --k) {
    const int64_t source = k - limb_shift;
    const uint64_t high = source >= 0 ? Limb(source) : 0;
    const uint64_t low = source >= 1 ? Limb(source - 1) : 0;
    limbs_[k] = bit_shift == 0 ? high : (high << bit_shift) | (low >> (64 - bit_shift));
  }
  // Set only now: during the loop Limb needs the old size to read zeros above the old top.
  size_ = new_size;
  Trim();
}

void BigUnsigned::SubtractMultiple(const BigUnsigned& other, uint64_t factor) {
  uint64_t carry = 0;   // of the product
  uint64_t borrow = 0;  // of the subtraction
  for (int k = 0; k < size_; ++k) {
    const u128 product = static_cast<u128>(other.Limb(k)) * factor + carry;
    carry = static_cast<uint64_t>(product >> 64);
    const uint64_t subtrahend = static_cast<uint64_t>(product);
    const uint64_t limb = limbs_[k];
    const uint64_t difference = limb - subtrahend - borrow;
    // With equal limbs a pending borrow still wraps: 5 - 5 - 1 gives 2^64 - 1 and borrows again.
    borrow = (limb < subtrahend || (limb == subtrahend && borrow != 0)) ? 1 : 0;
    limbs_[k] = difference;
  }
  Trim();
}

int64_t BigUnsigned::BitLength() const {
  if (size_ == 0) return 0;
  return static_cast<int64_t>(size_ - 1) * 64 + BitLength64(limbs_[size_ - 1]);
}

unsigned __int128 BigUnsigned::BitsFrom(int64_t shift) const {
  const int64_t limb_shift = shift / 64;
  const int bit_shift = static_cast<int>(shift % 64);
  const uint64_t l0 = Limb(limb_shift), l1 = Limb(limb_shift + 1), l2 = Limb(limb_shift + 2);
  // Handled apart, since shifting a 64-bit limb by 64 is undefined.
  if (bit_shift == 0) return (static_cast<u128>(l1) << 64) | l0;
  const uint64_t low = (l0 >> bit_shift) | (l1 << (64 - bit_shift));
  const uint64_t high = (l1 >> bit_shift) | (l2 << (64 - bit_shift));
  return (static_cast<u128>(high) << 64) | low;
}

bool BigUnsigned::AnyBitBelow(int64_t shift) const {
  const int64_t whole_limbs = shift / 64;
  for (int64_t k = 0; k < whole_limbs && k < size_; ++k) {
    if (limbs_[k] != 0) return true;
  }
  const int bit_shift = static_cast<int>(shift % 64);
  // The left shift keeps just the low bits: for shift 70, limb 0 is tested whole, then the low 6
  // bits of limb 1.
  return bit_shift != 0 && (Limb(whole_limbs) << (64 - bit_shift)) != 0;
}

int Compare(const BigUnsigned& a, const BigUnsigned& b) {
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (int k = a.size_ - 1; k >= 0; --k) {
    if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
  }
  return 0;
}

uint64_t DivideWithSmallQuotient(BigUnsigned& remainder, const BigUnsigned& divisor) {
  // Estimate from the leading 64 bits of the divisor and the matching bits
  // of the dividend. Rounding the divisor's bits up makes the estimate low
  // by at most a few units, which the loop below adds back.
  const int64_t divisor_bits = divisor.BitLength();
  const int64_t shift = divisor_bits > 64 ? divisor_bits - 64 : 0;
  // The divisor must not be zero. One of 64 bits or fewer is used whole, so the estimate is exact;
  // one of 100 bits loses its low 36 and gets the 1.
  const u128 divisor_top = divisor.BitsFrom(shift) + (shift > 0 ? 1 : 0);
  uint64_t quotient = static_cast<uint64_t>(remainder.BitsFrom(shift) / divisor_top);
  remainder.SubtractMultiple(divisor, quotient);
  while (Compare(remainder, divisor) >= 0) {
    remainder.SubtractMultiple(divisor, 1);
    ++quotient;
  }
  return quotient;
}
