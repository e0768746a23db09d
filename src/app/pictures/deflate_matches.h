// The matches deflate can use at each position of the data: through a hash
// chain of three-byte keys, plus the byte before and the row above.  Inside
// a run of one byte the run itself is the match, and longer ones are found
// once a run from the bytes after it.
#pragma once

#include <cstdint>
#include <cstring>

#include "app/pictures/deflate_tables.h"

// The number of equal bytes at a and b, at most limit, eight at a time.
inline int MatchLength(const uint8_t* a, const uint8_t* b, int limit) {
  int n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + __builtin_ctzll(x ^ y) / 8;
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

class MatchFinder {
 public:
  static constexpr int kMaxInput = 1 << 17;
  // At most this many (length, distance) choices are given for a position.
  static constexpr int kMaxPairs = 8;

  // Starts over on data[0..size) (size <= kMaxInput); row_bytes is the
  // distance the data repeats at most.
  void Start(const uint8_t* data, int size, int row_bytes);

  // The matches at i as pairs (length << 16 | distance), lengths rising,
  // each with the smallest distance found that reaches it; returns their
  // number.  Positions must be asked in rising order; the ones skipped are
  // not found as the source of later matches.
  int Find(int i, uint32_t* pairs);

 private:
  static constexpr int kHashBits = 15;
  static constexpr int kMaxChain = 32;
  static constexpr int kMaxRunChain = 16;

  // A distance at which the bytes after the run repeat (tail bytes, at
  // most a longest match), preceded there by before bytes of the run's
  // value (counted up to a longest match).
  struct RunCandidate {
    int distance;
    int tail;
    int before;
  };

  int FindThroughChain(int i, int limit, uint32_t* pairs);
  int FindInRun(int i, int limit, uint32_t* pairs) const;
  void StartRun(int i);
  void AddRunCandidate(int end, int distance);
  int RunBefore(int at, uint8_t value) const;

  const uint8_t* data_ = nullptr;
  int size_ = 0;
  int row_bytes_ = 0;
  int32_t head_[1 << kHashBits];
  int32_t previous_[kMaxInput];
  // The run the last position asked was in: the first position after it
  // and the distances its tail repeats at, nearest first.
  int run_end_ = 0;
  RunCandidate run_candidates_[kMaxRunChain + 1];
  int run_candidate_count_ = 0;
};
