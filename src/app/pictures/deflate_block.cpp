/*
 * Encodes one token list as a complete deflate stream in the form that takes the least space.
 * WriteDeflateBlocks counts the symbols, derives code lengths from the counts and works out the
 * size of a dynamic and a fixed block from lengths alone, before any output. It then writes the
 * winner through one BitWriter, which carries unfinished bytes from the header into the tokens. A
 * stored result ignores the tokens and copies the data itself. Adler32 is independent of all this.
 */
#include "app/pictures/deflate_block.h"

#include <algorithm>
#include <cstring>

#include "app/pictures/deflate_huffman.h"

namespace {

constexpr int kCodeLengthCodes = 19;
constexpr int kRepeatPrevious = 16, kRepeatZeros = 17, kRepeatManyZeros = 18;
// The order in which the code-length code's lengths are sent: the ones
// most often unused last, so they can be left off.
constexpr uint8_t kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// Bits into bytes, least significant first.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  // bits must have nothing set from position count upward, as it is ORed in unmasked. Fewer than 8
  // bits stay pending between calls, so even 32 new ones fit the buffer. Put(1, 1) and then Put(2,
  // 2) leave 1 | 2 << 1 = 5 with three bits pending.
  void Put(uint32_t bits, int count) {
    buffer_ |= uint64_t{bits} << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_[written_++] = static_cast<uint8_t>(buffer_);
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  void AlignToByte() {
    if (filled_ > 0) Put(0, 8 - filled_);
  }
  // Needs a byte boundary: bits still pending would otherwise come out after the copied bytes.
  void Bytes(const uint8_t* bytes, size_t count) {
    std::memcpy(out_ + written_, bytes, count);
    written_ += count;
  }
  size_t Finish() {
    AlignToByte();
    return written_;
  }

 private:
  uint8_t* out_;
  size_t written_ = 0;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// Both arrays are indexed by symbol. A code is set only where the length is not 0, and only once
// BuildCanonicalCodes has run.
struct Code {
  uint8_t lengths[kLiteralLengthCodes];
  uint16_t codes[kLiteralLengthCodes];
};

// One entry of the run-length coded code lengths: a length 0-15 or a
// repeat code with its extra bits.
struct LengthRun {
  uint8_t symbol;
  uint8_t extra;
};

// The dynamic block's header, all but its first three bits.
struct DynamicHeader {
  int literal_length_count, distance_count, code_length_count;
  // Each run covers at least one length, so there can be no more runs than lengths.
  LengthRun runs[kLiteralLengthCodes + kDistanceCodes];
  int run_count = 0;
  uint8_t code_length_bits[kCodeLengthCodes];
  uint16_t code_length_codes[kCodeLengthCodes];

  // Must add up exactly what WriteDynamicHeader puts out, since the choice of block rests on it:
  // three count fields, 3 bits for each code-length length sent, then the runs.
  size_t Bits() const {
    size_t bits = 5 + 5 + 4 + 3 * size_t(code_length_count);
    for (int k = 0; k < run_count; ++k) bits += code_length_bits[runs[k].symbol] + ExtraBits(k);
    return bits;
  }
  int ExtraBits(int k) const {
    const int symbol = runs[k].symbol;
    return symbol == kRepeatPrevious    ? 2
           : symbol == kRepeatZeros     ? 3
           : symbol == kRepeatManyZeros ? 7
                                        : 0;
  }
};

// The lengths of both codes as one sequence, runs of a length replaced by
// repeat codes: zeros in runs of 3-10 or 11-138, other lengths sent once
// and then repeated 3-6 at a time.
void RunLengthCode(const uint8_t* lengths, int count, DynamicHeader& header) {
  auto add = [&](int symbol, int extra) {
    header.runs[header.run_count++] = {static_cast<uint8_t>(symbol), static_cast<uint8_t>(extra)};
  };
  for (int i = 0; i < count;) {
    const uint8_t value = lengths[i];
    int run = 1;
    while (i + run < count && lengths[i + run] == value) ++run;
    i += run;
    if (value == 0) {
      // 140 zeros become one kRepeatManyZeros with extra 127 (138 - 11), and the 2 left over are
      // sent as plain zeros below.
      for (; run >= 11; run -= std::min(run, 138)) add(kRepeatManyZeros, std::min(run, 138) - 11);
      if (run >= 3) add(kRepeatZeros, run - 3), run = 0;
    } else {
      // A repeat code refers to the length before it, so the value itself goes first. Eight 5s
      // become 5, a repeat of 6 (extra 3), and a last plain 5.
      add(value, 0), --run;
      for (; run >= 3; run -= std::min(run, 6)) add(kRepeatPrevious, std::min(run, 6) - 3);
    }
    for (; run > 0; --run) add(value, 0);
  }
}

void BuildDynamicHeader(const Code& literal_length, const Code& distance, DynamicHeader& header) {
  header.literal_length_count = kLiteralLengthCodes;
  // Symbol 256, the end of block, must have a length here: the header stores this count less 257,
  // which may not go below zero.
  while (literal_length.lengths[header.literal_length_count - 1] == 0) {
    --header.literal_length_count;
  }
  header.distance_count = kDistanceCodes;
  while (header.distance_count > 1 && distance.lengths[header.distance_count - 1] == 0) {
    --header.distance_count;
  }
  uint8_t all[kLiteralLengthCodes + kDistanceCodes];
  std::copy_n(literal_length.lengths, header.literal_length_count, all);
  std::copy_n(distance.lengths, header.distance_count, all + header.literal_length_count);
  // The two sets of lengths are coded as one sequence, so a run may cross from the first into the
  // second. Runs are appended at run_count, so the header must be a fresh one.
  RunLengthCode(all, header.literal_length_count + header.distance_count, header);
  uint32_t counts[kCodeLengthCodes] = {};
  for (int k = 0; k < header.run_count; ++k) ++counts[header.runs[k].symbol];
  // The limit is 7 because each of these lengths is sent in 3 bits.
  BuildCodeLengths(counts, kCodeLengthCodes, 7, header.code_length_bits);
  BuildCanonicalCodes(header.code_length_bits, kCodeLengthCodes, header.code_length_codes);
  header.code_length_count = kCodeLengthCodes;
  // At least 4 are sent, as the header stores the count less 4.
  while (header.code_length_count > 4 &&
         header.code_length_bits[kCodeLengthOrder[header.code_length_count - 1]] == 0) {
    --header.code_length_count;
  }
}

void WriteDynamicHeader(const DynamicHeader& header, BitWriter& bits) {
  bits.Put(static_cast<uint32_t>(header.literal_length_count - 257), 5);
  bits.Put(static_cast<uint32_t>(header.distance_count - 1), 5);
  bits.Put(static_cast<uint32_t>(header.code_length_count - 4), 4);
  for (int k = 0; k < header.code_length_count; ++k) {
    bits.Put(header.code_length_bits[kCodeLengthOrder[k]], 3);
  }
  for (int k = 0; k < header.run_count; ++k) {
    const LengthRun run = header.runs[k];
    bits.Put(header.code_length_codes[run.symbol], header.code_length_bits[run.symbol]);
    if (header.ExtraBits(k) > 0) bits.Put(run.extra, header.ExtraBits(k));
  }
}

// The bits of the tokens under the codes, extra bits and end of block
// included.
size_t TokenBits(const uint32_t* literal_length_counts, const uint32_t* distance_counts,
                 const Code& literal_length, const Code& distance) {
  size_t bits = 0;
  for (int symbol = 0; symbol < kLiteralLengthCodes; ++symbol) {
    const int extra = symbol > 256 ? kLengthExtra[symbol - 257] : 0;
    bits += size_t(literal_length_counts[symbol]) * (literal_length.lengths[symbol] + extra);
  }
  for (int code = 0; code < kDistanceCodes; ++code) {
    bits += size_t(distance_counts[code]) * (distance.lengths[code] + kDistanceExtra[code]);
  }
  return bits;
}

void WriteTokens(const DeflateToken* tokens, int count, const Code& literal_length,
                 const Code& distance, BitWriter& bits) {
  for (int k = 0; k < count; ++k) {
    const DeflateToken token = tokens[k];
    // Distance 0 marks a literal byte; any other token is a match of that length and distance.
    if (token.distance == 0) {
      bits.Put(literal_length.codes[token.length_or_byte],
               literal_length.lengths[token.length_or_byte]);
      continue;
    }
    const int index = LengthCodeIndex(token.length_or_byte);
    bits.Put(literal_length.codes[257 + index], literal_length.lengths[257 + index]);
    // A length code stands for a range of lengths, and the extra bits give the offset from the
    // range's base. Distances work the same way.
    bits.Put(static_cast<uint32_t>(token.length_or_byte - kLengthBase[index]), kLengthExtra[index]);
    const int code = DistanceCode(token.distance);
    bits.Put(distance.codes[code], distance.lengths[code]);
    bits.Put(static_cast<uint32_t>(token.distance - kDistanceBase[code]), kDistanceExtra[code]);
  }
  bits.Put(literal_length.codes[kEndOfBlock], literal_length.lengths[kEndOfBlock]);
}

void FixedCodes(Code& literal_length, Code& distance) {
  for (int symbol = 0; symbol < kLiteralLengthCodes; ++symbol) {
    literal_length.lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
  }
  std::fill_n(distance.lengths, kDistanceCodes, uint8_t{5});
  // The fixed code has two more length symbols that are never sent.
  uint8_t lengths[288];
  std::copy_n(literal_length.lengths, kLiteralLengthCodes, lengths);
  // They must still be counted, because canonical codes of one length start where the shorter ones
  // end. With 152 codes of 8 bits the 9-bit codes start at (48 + 152) * 2 = 400; without these two
  // they would start at 396 and be wrong.
  lengths[286] = lengths[287] = 8;
  uint16_t codes[288];
  BuildCanonicalCodes(lengths, 288, codes);
  std::copy_n(codes, kLiteralLengthCodes, literal_length.codes);
  BuildCanonicalCodes(distance.lengths, kDistanceCodes, distance.codes);
}

size_t WriteStored(const uint8_t* data, size_t size, BitWriter& bits) {
  size_t done = 0;
  // The body runs once even for empty data, so a final block is still written. 70000 bytes give a
  // part of 65535 and a final one of 4465.
  do {
    const size_t part = std::min<size_t>(size - done, 65535);
    bits.Put(done + part == size ? 1 : 0, 3);  // final flag, type 0
    bits.AlignToByte();
    bits.Put(static_cast<uint32_t>(part), 16);
    // The format repeats the 16-bit length as its complement, as a check for the decoder.
    bits.Put(static_cast<uint32_t>(part ^ 0xFFFF), 16);
    bits.Bytes(data + done, part);
    done += part;
  } while (done < size);
  return bits.Finish();
}

}  // namespace

size_t WriteDeflateBlocks(const DeflateToken* tokens, int count, const uint8_t* data, size_t size,
                          uint8_t* out) {
  uint32_t literal_length_counts[kLiteralLengthCodes];
  uint32_t distance_counts[kDistanceCodes];
  CountSymbols(tokens, count, literal_length_counts, distance_counts);
  Code literal_length, distance;
  BuildCodeLengths(literal_length_counts, kLiteralLengthCodes, 15, literal_length.lengths);
  BuildCodeLengths(distance_counts, kDistanceCodes, 15, distance.lengths);
  DynamicHeader header;
  BuildDynamicHeader(literal_length, distance, header);
  const size_t dynamic_bits =
      3 + header.Bits() +
      TokenBits(literal_length_counts, distance_counts, literal_length, distance);
  Code fixed_literal_length, fixed_distance;
  FixedCodes(fixed_literal_length, fixed_distance);
  const size_t fixed_bits =
      3 + TokenBits(literal_length_counts, distance_counts, fixed_literal_length, fixed_distance);
  // Each part costs 5 bytes: the 3 header bits padded to a byte, and two 16-bit fields. At exact
  // multiples of 65535 this counts one part more than WriteStored writes.
  const size_t stored_bytes = size + 5 * (size / 65535 + 1);
  BitWriter bits(out);
  if (stored_bytes * 8 < std::min(dynamic_bits, fixed_bits)) return WriteStored(data, size, bits);
  // On a tie the fixed block wins over the dynamic one, and stored is taken only when strictly
  // smaller than both.
  if (fixed_bits <= dynamic_bits) {
    bits.Put(1 | 1 << 1, 3);  // final, fixed codes
    WriteTokens(tokens, count, fixed_literal_length, fixed_distance, bits);
    return bits.Finish();
  }
  // Put off until here because the sizes needed only the lengths.
  BuildCanonicalCodes(literal_length.lengths, kLiteralLengthCodes, literal_length.codes);
  BuildCanonicalCodes(distance.lengths, kDistanceCodes, distance.codes);
  bits.Put(1 | 2 << 1, 3);  // final, dynamic codes
  WriteDynamicHeader(header, bits);
  WriteTokens(tokens, count, literal_length, distance, bits);
  return bits.Finish();
}

uint32_t Adler32(const uint8_t* data, size_t size) {
  constexpr uint64_t kModulus = 65521;
  constexpr uint64_t kEveryByte = 0x0101010101010101ull;
  // Reduced every 2^20 bytes, the sums stay far below 2^64.
  uint64_t a = 1, b = 0;
  size_t k = 0;
  while (k < size) {
    const size_t stop = std::min(size, k + (size_t{1} << 20));
    for (; k + 8 <= stop; k += 8) {
      uint64_t word;
      std::memcpy(&word, data + k, 8);
      const uint64_t value = word & 0xFF;
      // True only when all eight bytes are equal, whatever the machine's byte order.
      if (word == value * kEveryByte) {
        // Each step adds the value to a and then a to b, so b gains 8a + (1 + 2 + ... + 8) *
        // value. Eight 2s from a = 1, b = 0 give b = 8 + 72 = 80 and a = 17. b must be updated
        // first, as it uses the old a.
        b += 8 * a + 36 * value;
        a += 8 * value;
        continue;
      }
      for (int n = 0; n < 8; ++n) b += a += data[k + n];
    }
    for (; k < stop; ++k) b += a += data[k];
    a %= kModulus;
    b %= kModulus;
  }
  // Both sums are below 65521 here, so each fits its 16-bit half; empty data gives 1.
  return static_cast<uint32_t>(b << 16 | a);
}
