#include "app/pictures/deflate_matches.h"

#include <algorithm>
#include <iterator>

namespace {

inline uint32_t Hash3(const uint8_t* p) {
  const uint32_t key = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  return (key * 0x9E3779B1u) >> 17;
}

uint32_t Pair(int length, int distance) {
  return static_cast<uint32_t>(length) << 16 | static_cast<uint32_t>(distance);
}

// Keeps pairs in rising length: a longer match is added, and when the list
// is full it replaces the last one kept (still a valid, farther choice for
// the lengths that one reached).
void AddPair(uint32_t* pairs, int& count, int length, int distance) {
  if (count == MatchFinder::kMaxPairs) --count;
  pairs[count++] = Pair(length, distance);
}

}  // namespace

// How many bytes of value end just before position at, counted up to a
// longest match, eight at a time.
int MatchFinder::RunBefore(int at, uint8_t value) const {
  const uint64_t eight = 0x0101010101010101ull * value;
  int count = 0;
  while (count + 8 <= kMaxMatch && at - count >= 8) {
    uint64_t word;
    std::memcpy(&word, data_ + at - count - 8, 8);
    if (word != eight) return count + __builtin_clzll(word ^ eight) / 8;
    count += 8;
  }
  while (count < kMaxMatch && at - count > 0 && data_[at - count - 1] == value) ++count;
  return count;
}

void MatchFinder::Start(const uint8_t* data, int size, int row_bytes) {
  static_assert(kHashBits == 15, "Hash3 gives 15 bits");
  data_ = data;
  size_ = size;
  row_bytes_ = row_bytes;
  std::fill(std::begin(head_), std::end(head_), -1);
  run_end_ = 0;
}

int MatchFinder::Find(int i, uint32_t* pairs) {
  const int limit = std::min(kMaxMatch, size_ - i);
  if (limit < kMinMatch) return 0;
  if (i > 0 && data_[i] == data_[i - 1]) {
    if (i >= run_end_) StartRun(i);
    // Inside a run its key is the run's value three times, which every
    // position of every such run shares: these positions are left out of
    // the hash, and the run's own choices used.
    if (run_end_ - i >= kMinMatch) return FindInRun(i, limit, pairs);
  }
  return FindThroughChain(i, limit, pairs);
}

int MatchFinder::FindThroughChain(int i, int limit, uint32_t* pairs) {
  int best = kMinMatch - 1, count = 0;
  auto consider = [&](int distance) {
    if (distance > i || distance > kWindowSize) return;
    const uint8_t* here = data_ + i;
    const uint8_t* there = here - distance;
    if (there[best] != here[best]) return;
    const int length = MatchLength(here, there, limit);
    if (length <= best) return;
    best = length;
    AddPair(pairs, count, length, distance);
  };
  consider(1);
  bool row_tried = false;
  int chain = 0;
  const uint32_t hash = Hash3(data_ + i);
  for (int p = head_[hash]; p >= 0 && best < limit && chain < kMaxChain;
       p = previous_[p], ++chain) {
    const int distance = i - p;
    if (distance > kWindowSize) break;
    if (!row_tried && distance >= row_bytes_) {
      row_tried = true;
      if (distance != row_bytes_) consider(row_bytes_);
      if (best == limit) break;
    }
    if (distance != 1) consider(distance);
  }
  if (!row_tried && best < limit) consider(row_bytes_);
  previous_[i] = head_[hash];
  head_[hash] = i;
  return count;
}

// A match inside the run covers the rest of the run (the run itself, at
// distance 1) and goes on where the same run length and tail were seen.
int MatchFinder::FindInRun(int i, int limit, uint32_t* pairs) const {
  const int rest = run_end_ - i;
  int best = std::min(rest, limit), count = 0;
  AddPair(pairs, count, best, 1);
  for (int k = 0; k < run_candidate_count_ && best < limit; ++k) {
    const RunCandidate& candidate = run_candidates_[k];
    if (candidate.before < std::min(rest, kMaxMatch) || candidate.distance > i) continue;
    const int length = std::min(limit, rest + candidate.tail);
    if (length <= best) continue;
    best = length;
    AddPair(pairs, count, length, candidate.distance);
  }
  return count;
}

// Finds where the run at i ends and the distances at which its tail, with
// enough of the run's value before it, was seen.
void MatchFinder::StartRun(int i) {
  run_end_ = i + MatchLength(data_ + i, data_ + i - 1, size_ - i);
  run_candidate_count_ = 0;
  const int end = run_end_;
  if (end + kMinMatch > size_) return;
  bool row_tried = false;
  int chain = 0;
  for (int p = head_[Hash3(data_ + end)]; p >= 0 && chain < kMaxRunChain;
       p = previous_[p], ++chain) {
    const int distance = end - p;
    if (distance > kWindowSize) break;
    if (!row_tried && distance >= row_bytes_) {
      row_tried = true;
      if (distance != row_bytes_) AddRunCandidate(end, row_bytes_);
    }
    AddRunCandidate(end, distance);
  }
  if (!row_tried) AddRunCandidate(end, row_bytes_);
}

void MatchFinder::AddRunCandidate(int end, int distance) {
  if (distance > end || distance > kWindowSize) return;
  const uint8_t* tail = data_ + end;
  const int tail_length = MatchLength(tail, tail - distance, std::min(kMaxMatch, size_ - end));
  if (tail_length == 0) return;
  const int before = RunBefore(end - distance, data_[end - 1]);
  if (before < kMinMatch) return;
  // A nearer candidate with at least as much before and after it is as
  // good everywhere in the run.
  for (int k = 0; k < run_candidate_count_; ++k) {
    const RunCandidate& nearer = run_candidates_[k];
    if (nearer.before >= before && nearer.tail >= tail_length) return;
  }
  run_candidates_[run_candidate_count_++] = {distance, tail_length, before};
}
