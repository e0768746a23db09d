#include "app/pictures/deflate_parse.h"

#include <algorithm>
#include <vector>

#include "app/pictures/deflate_huffman.h"
#include "app/pictures/deflate_matches.h"

namespace {

// Every length up to this one is tried for each match; longer matches are
// tried at their full length only.
constexpr int kAllLengthsUpTo = 18;

}  // namespace

// The way the cheapest path reaches a position: count tokens of one
// length and distance (distance 0: one literal).
struct Step {
  uint16_t length;
  uint16_t distance;
  uint32_t count;
};

static_assert(DeflateParser::kMaxInput == MatchFinder::kMaxInput);

struct DeflateParser::Workspace {
  MatchFinder matches;
  uint32_t cost[kMaxInput + 1];
  // A bit for each position some token reaches, to pass over the
  // unreached inside runs 64 at a time.
  uint64_t reached[kMaxInput / 64 + 1];
  Step step[kMaxInput + 1];
  // The choices found at each searched position, in search order, kept
  // for the later passes: a count word (plus the long repeat's distance and
  // step count when one starts there), then the (length, distance) pairs.
  std::vector<uint32_t> found;
};

namespace {

// One search of the cheapest path.  The first pass finds the choices and
// records them; later passes read them back, so every pass visits the same
// positions.
class PathSearch {
 public:
  PathSearch(const uint8_t* data, int size, int row_bytes, const DeflateCosts& costs,
             DeflateParser::Workspace& work, bool find, bool record)
      : data_(data),
        size_(size),
        row_bytes_(row_bytes),
        costs_(costs),
        work_(work),
        find_(find),
        record_(record) {}

  void Run() {
    // A cost is only read where the position's bit says it was set.
    std::fill(work_.reached, work_.reached + size_ / 64 + 1, 0);
    work_.cost[0] = 0;
    work_.reached[0] = 1;
    if (find_) {
      work_.matches.Start(data_, size_, row_bytes_);
      work_.found.clear();
    }
    size_t cursor = 0;
    int repeat_start = -1, repeat_distance = 0, repeat_steps = 0;
    for (int i = 0; i < size_;) {
      if (repeat_start >= 0 && i == repeat_start + kMaxMatch) {
        i = CrossRepeat(repeat_start, repeat_distance, repeat_steps);
        repeat_start = -1;
        continue;
      }
      // Inside a run only the positions a match reaches are searched, and
      // only their longest matches tried: a literal or a shorter match
      // there would only put off the same run.
      const bool inside_run = InsideRun(i);
      if (inside_run && !Reached(i)) {
        const int stop = repeat_start >= 0 ? repeat_start + kMaxMatch : size_;
        i = NextReachedInRun(i, stop);
        continue;
      }
      uint32_t pairs[MatchFinder::kMaxPairs];
      int pair_count = 0, distance = 0, steps = 0;
      if (find_) {
        pair_count = work_.matches.Find(i, pairs);
        if (repeat_start < 0) LongRepeatAt(i, pairs, pair_count, distance, steps);
        if (record_) Record(pairs, pair_count, distance, steps);
      } else {
        cursor = ReadBack(cursor, pairs, pair_count, distance, steps);
      }
      if (steps > 0) repeat_start = i, repeat_distance = distance, repeat_steps = steps;
      if (inside_run) {
        RelaxLongest(i, pairs, pair_count);
      } else {
        Relax(i, pairs, pair_count);
      }
      ++i;
    }
  }

 private:
  // Whether i is in a run of one byte that goes on before and two after it
  // (the hash of such positions is the run's value three times).
  bool InsideRun(int i) const {
    if (i == 0 || i + 2 >= size_) return false;
    const uint8_t value = data_[i];
    return data_[i - 1] == value && data_[i + 1] == value && data_[i + 2] == value;
  }

  // The first position after i that is reached, not inside the run any
  // more, or stop.
  int NextReachedInRun(int i, int stop) {
    if (i >= run_end_) run_end_ = i + MatchLength(data_ + i, data_ + i - 1, size_ - i);
    stop = std::min(stop, run_end_ - 2);
    int at = i + 1;
    while (at < stop) {
      const uint64_t bits = work_.reached[at / 64] >> (at % 64);
      if (bits != 0) return std::min(stop, at + __builtin_ctzll(bits));
      at = (at / 64 + 1) * 64;
    }
    return std::max(stop, i + 1);
  }

  void Record(const uint32_t* pairs, int pair_count, int distance, int steps) {
    auto& found = work_.found;
    found.push_back(static_cast<uint32_t>(pair_count) | (steps > 0 ? 0x100u : 0u));
    if (steps > 0) {
      found.push_back(static_cast<uint32_t>(distance));
      found.push_back(static_cast<uint32_t>(steps));
    }
    found.insert(found.end(), pairs, pairs + pair_count);
  }

  size_t ReadBack(size_t cursor, uint32_t* pairs, int& pair_count, int& distance, int& steps) {
    const auto& found = work_.found;
    const uint32_t head = found[cursor++];
    pair_count = static_cast<int>(head & 0xFF);
    if (head & 0x100u) {
      distance = static_cast<int>(found[cursor++]);
      steps = static_cast<int>(found[cursor++]);
    }
    std::copy(found.begin() + cursor, found.begin() + cursor + pair_count, pairs);
    return cursor + pair_count;
  }

  // When the longest match at i goes on for a long way at its distance,
  // the positions inside it are crossed in whole steps of the longest
  // match: steps is then how many.
  void LongRepeatAt(int i, const uint32_t* pairs, int pair_count, int& distance, int& steps) {
    if (pair_count == 0 || static_cast<int>(pairs[pair_count - 1] >> 16) < kMaxMatch) return;
    distance = static_cast<int>(pairs[pair_count - 1] & 0xFFFF);
    // Only runs of one byte, and only once the run has begun (at its first
    // byte a farther copy may reach as far as the run does from its second
    // byte on).  Repeats at other distances are searched through: they hold
    // the pictures' detail, where the other choices pay.
    if (distance != 1 || i < 2 || data_[i - 1] != data_[i - 2]) return;
    // A repeat measured before at this distance ends where it ended then.
    if (distance != repeat_distance_ || i >= repeat_end_) {
      repeat_distance_ = distance;
      repeat_end_ = i + MatchLength(data_ + i, data_ + i - distance, size_ - i);
    }
    const int extent = repeat_end_ - i;
    // Every position of the first step, stepped this far, still leaves a
    // full match and more to be searched before the repeat ends.
    steps = (extent - kMaxMatch) / kMaxMatch - 1;
  }

  // Each position of the repeat's first step goes steps longest matches
  // on; the search continues at the first position so reached.
  int CrossRepeat(int start, int distance, int steps) {
    const uint32_t step_cost =
        costs_.length[kMaxMatch] + costs_.distance_code[DistanceCode(distance)];
    for (int p = start; p < start + kMaxMatch; ++p) {
      if (!Reached(p)) continue;
      const uint32_t cost = work_.cost[p] + static_cast<uint32_t>(steps) * step_cost;
      Arrive(p + steps * kMaxMatch, cost, kMaxMatch, distance, steps);
    }
    return start + steps * kMaxMatch;
  }

  bool Reached(int at) const { return (work_.reached[at / 64] >> (at % 64)) & 1; }

  void Arrive(int at, uint32_t cost, int length, int distance, int count) {
    if (Reached(at) && cost >= work_.cost[at]) return;
    work_.cost[at] = cost;
    work_.reached[at / 64] |= uint64_t{1} << (at % 64);
    work_.step[at] = {static_cast<uint16_t>(length), static_cast<uint16_t>(distance),
                      static_cast<uint32_t>(count)};
  }

  void Relax(int i, const uint32_t* pairs, int pair_count) {
    if (!Reached(i)) return;
    const uint32_t here = work_.cost[i];
    Arrive(i + 1, here + costs_.literal[data_[i]], data_[i], 0, 1);
    int length = kMinMatch;
    for (int k = 0; k < pair_count; ++k) {
      const int longest = static_cast<int>(pairs[k] >> 16);
      const int distance = static_cast<int>(pairs[k] & 0xFFFF);
      const uint32_t base = here + costs_.distance_code[DistanceCode(distance)];
      for (; length <= std::min(longest, kAllLengthsUpTo); ++length) {
        // Deep inside a run, an earlier end of the same match does as well.
        if (InsideRun(i + length) && InsideRun(i + length - 1)) continue;
        Arrive(i + length, base + costs_.length[length], length, distance, 1);
      }
      if (longest >= length) {
        Arrive(i + longest, base + costs_.length[longest], longest, distance, 1);
        length = longest + 1;
      }
    }
  }

  void RelaxLongest(int i, const uint32_t* pairs, int pair_count) {
    const uint32_t here = work_.cost[i];
    for (int k = 0; k < pair_count; ++k) {
      const int longest = static_cast<int>(pairs[k] >> 16);
      const int distance = static_cast<int>(pairs[k] & 0xFFFF);
      const uint32_t cost =
          here + costs_.distance_code[DistanceCode(distance)] + costs_.length[longest];
      Arrive(i + longest, cost, longest, distance, 1);
    }
  }

  const uint8_t* data_;
  int size_;
  int row_bytes_;
  const DeflateCosts& costs_;
  DeflateParser::Workspace& work_;
  bool find_;
  bool record_;
  // The end of the run NextReachedInRun last passed through.
  int run_end_ = 0;
  // The last repeat LongRepeatAt measured: its distance and end.
  int repeat_distance_ = 0;
  int repeat_end_ = 0;
};

}  // namespace

DeflateParser::DeflateParser() : work_(std::make_unique<Workspace>()) {
  work_->found.reserve(kMaxInput * 2);
}

DeflateParser::~DeflateParser() = default;

int DeflateParser::Parse(const uint8_t* data, int size, int row_bytes, int passes,
                         DeflateToken* tokens) {
  DeflateCosts costs;
  FixedCodeCosts(costs);
  int count = 0;
  for (int pass = 0; pass < passes; ++pass) {
    if (pass > 0) CostsOfTokens(tokens, count, costs);
    PathSearch(data, size, row_bytes, costs, *work_, pass == 0, passes > 1).Run();
    // The path back from the end, then turned around.
    count = 0;
    for (int at = size; at > 0;) {
      const Step step = work_->step[at];
      const bool literal = step.distance == 0;
      for (uint32_t n = 0; n < step.count; ++n) tokens[count++] = {step.length, step.distance};
      at -= literal ? 1 : step.length * static_cast<int>(step.count);
    }
    std::reverse(tokens, tokens + count);
  }
  return count;
}

void CountSymbols(const DeflateToken* tokens, int count, uint32_t* literal_length_counts,
                  uint32_t* distance_counts) {
  std::fill(literal_length_counts, literal_length_counts + kLiteralLengthCodes, 0u);
  std::fill(distance_counts, distance_counts + kDistanceCodes, 0u);
  for (int k = 0; k < count; ++k) {
    const DeflateToken token = tokens[k];
    if (token.distance == 0) {
      ++literal_length_counts[token.length_or_byte];
    } else {
      ++literal_length_counts[257 + LengthCodeIndex(token.length_or_byte)];
      ++distance_counts[DistanceCode(token.distance)];
    }
  }
  ++literal_length_counts[kEndOfBlock];
}

namespace {

void FillCosts(const uint8_t* literal_length_bits, const uint8_t* distance_bits,
               DeflateCosts& costs) {
  for (int byte = 0; byte < 256; ++byte) costs.literal[byte] = literal_length_bits[byte];
  for (int length = 0; length <= kMaxMatch; ++length) {
    const int index = LengthCodeIndex(std::max(length, kMinMatch));
    costs.length[length] = literal_length_bits[257 + index] + kLengthExtra[index];
  }
  for (int code = 0; code < kDistanceCodes; ++code) {
    costs.distance_code[code] = distance_bits[code] + kDistanceExtra[code];
  }
}

}  // namespace

void FixedCodeCosts(DeflateCosts& costs) {
  uint8_t literal_length_bits[kLiteralLengthCodes];
  uint8_t distance_bits[kDistanceCodes];
  for (int symbol = 0; symbol < kLiteralLengthCodes; ++symbol) {
    literal_length_bits[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
  }
  std::fill(std::begin(distance_bits), std::end(distance_bits), uint8_t{5});
  FillCosts(literal_length_bits, distance_bits, costs);
}

void CostsOfTokens(const DeflateToken* tokens, int count, DeflateCosts& costs) {
  uint32_t literal_length_counts[kLiteralLengthCodes];
  uint32_t distance_counts[kDistanceCodes];
  CountSymbols(tokens, count, literal_length_counts, distance_counts);
  uint8_t literal_length_bits[kLiteralLengthCodes];
  uint8_t distance_bits[kDistanceCodes];
  BuildCodeLengths(literal_length_counts, kLiteralLengthCodes, 15, literal_length_bits);
  BuildCodeLengths(distance_counts, kDistanceCodes, 15, distance_bits);
  auto fill_unused = [](uint8_t* bits, int n) {
    const uint8_t longest = *std::max_element(bits, bits + n);
    const uint8_t unused = static_cast<uint8_t>(std::min(15, longest + 2));
    for (int k = 0; k < n; ++k) bits[k] = bits[k] != 0 ? bits[k] : unused;
  };
  fill_unused(literal_length_bits, kLiteralLengthCodes);
  fill_unused(distance_bits, kDistanceCodes);
  FillCosts(literal_length_bits, distance_bits, costs);
}
