// Splits data into the literals and matches of deflate with the fewest
// bits under a model of the codes' lengths: a shortest path over the byte
// positions, the matches found through a hash of three bytes plus the
// distances that pictures repeat at (the byte before, the row above).
#pragma once

#include <cstdint>
#include <memory>

#include "app/pictures/deflate_tables.h"

// A literal (distance 0, the byte in length_or_byte) or a match.
struct DeflateToken {
  uint16_t length_or_byte;
  uint16_t distance;
};

// Bits a literal, a match length (its code and extra bits) and a distance
// code (with its extra bits) cost.
struct DeflateCosts {
  uint32_t literal[256];
  uint32_t length[kMaxMatch + 1];
  uint32_t distance_code[kDistanceCodes];
};

class DeflateParser {
 public:
  // The largest input Parse accepts.
  static constexpr int kMaxInput = 1 << 17;
  // Every token array given to Parse must hold this many.
  static constexpr int kMaxTokens = kMaxInput + 1;

  DeflateParser();
  ~DeflateParser();

  // Writes the tokens of data[0..size) (size <= kMaxInput) to tokens and
  // returns their number.  row_bytes is the distance at which the data
  // repeats most (a picture's row); passes is how many times the path is
  // searched, each under the code lengths the previous one would get.
  int Parse(const uint8_t* data, int size, int row_bytes, int passes, DeflateToken* tokens);

  // The search's tables, kept from one parse to the next.
  struct Workspace;

 private:
  std::unique_ptr<Workspace> work_;
};

// How often each literal/length and distance code occurs in the tokens,
// the end of block counted once.
void CountSymbols(const DeflateToken* tokens, int count, uint32_t* literal_length_counts,
                  uint32_t* distance_counts);

// The costs of deflate's fixed codes, a start for the first search.
void FixedCodeCosts(DeflateCosts& costs);

// The costs the tokens' own code lengths give them; symbols they do not use
// cost a little more than the longest code.
void CostsOfTokens(const DeflateToken* tokens, int count, DeflateCosts& costs);
