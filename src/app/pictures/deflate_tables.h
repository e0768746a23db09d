// The fixed tables of the deflate format: which length and distance codes
// stand for which values, and how many extra bits each carries.
#pragma once

#include <cstdint>

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindowSize = 32768;
constexpr int kLiteralLengthCodes = 286;  // 0-255 bytes, 256 end of block, 257-285 lengths
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Index 0-28 of the length code of a match length 3-258.
inline int LengthCodeIndex(int length) {
  int index = 28;
  while (kLengthBase[index] > length) --index;
  return index;
}

// The distance code 0-29 of a distance 1-32768: two codes for each power of
// two above 4.
inline int DistanceCode(int distance) {
  const unsigned d = static_cast<unsigned>(distance - 1);
  if (d < 4) return static_cast<int>(d);
  const int top = 31 - __builtin_clz(d);  // d >= 4, so top >= 2
  return 2 * top + static_cast<int>((d >> (top - 1)) & 1);
}
