// The deflate encoder: random data of the kinds pictures have comes back
// exactly through zlib's decoder, the Huffman lengths respect their limit
// and make complete codes, and the Adler-32 sum is zlib's.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/pictures/deflate_block.h"
#include "app/pictures/deflate_huffman.h"
#include "app/pictures/deflate_parse.h"

namespace {

constexpr int kRowBytes = 321;

// Rows built from random runs, random bytes and copies of the row above
// (sometimes shifted), in random mixtures.
std::vector<uint8_t> RandomPicture(std::mt19937& random, int rows) {
  std::vector<uint8_t> data(size_t(rows) * kRowBytes);
  const int noise_percent = random() % 3 == 0 ? 100 : random() % 30;
  for (int y = 0; y < rows; ++y) {
    uint8_t* row = data.data() + size_t(y) * kRowBytes;
    const int kind = random() % 4;
    if (y > 0 && kind == 0) {
      const int shift = random() % 3;
      for (int x = 0; x < kRowBytes; ++x) row[x] = row[x - kRowBytes + std::min(shift, x)];
      continue;
    }
    for (int x = 0; x < kRowBytes;) {
      const int run = 1 + random() % (kind == 1 ? 300 : 20);
      const uint8_t value = random() % (kind == 2 ? 2 : 256);
      for (int k = 0; k < run && x < kRowBytes; ++k, ++x) {
        row[x] = int(random() % 100) < noise_percent ? random() % 256 : value;
      }
    }
  }
  return data;
}

std::vector<uint8_t> Inflate(const uint8_t* stream, size_t size, size_t expected) {
  std::vector<uint8_t> out(expected + 1);
  z_stream z = {};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  z.next_in = const_cast<uint8_t*>(stream);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the final block";
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

TEST(Deflate, RandomPicturesComeBackExactly) {
  static DeflateParser parser;
  static DeflateToken tokens[DeflateParser::kMaxTokens];
  std::mt19937 random(12345);
  for (int trial = 0; trial < 60; ++trial) {
    const int rows = trial < 4 ? trial : 1 + random() % 350;
    const std::vector<uint8_t> data = RandomPicture(random, rows);
    const int passes = 1 + trial % 2;
    const int count = parser.Parse(data.data(), int(data.size()), kRowBytes, passes, tokens);
    std::vector<uint8_t> stream(DeflateBound(data.size()));
    const size_t size = WriteDeflateBlocks(tokens, count, data.data(), data.size(), stream.data());
    ASSERT_LE(size, stream.size());
    ASSERT_EQ(Inflate(stream.data(), size, data.size()), data) << "trial " << trial;
    const uLong expected = adler32(adler32(0, nullptr, 0), data.data(), uInt(data.size()));
    ASSERT_EQ(Adler32(data.data(), data.size()), expected) << "trial " << trial;
  }
}

// Counts that grow like the Fibonacci numbers give an unlimited Huffman
// code one more bit per symbol; the limited one must still be complete.
TEST(Deflate, LimitedCodeLengthsStayCompleteAndWithinTheLimit) {
  struct Case {
    int symbols, limit;
  };
  for (const Case test : {Case{30, 15}, Case{19, 7}, Case{286, 15}, Case{2, 7}}) {
    std::vector<uint32_t> counts(test.symbols);
    uint32_t a = 1, b = 1;
    for (auto& count : counts) {
      count = a;
      const uint32_t next = std::min<uint64_t>(uint64_t{a} + b, 1u << 30);
      a = b, b = next;
    }
    std::vector<uint8_t> lengths(test.symbols);
    BuildCodeLengths(counts.data(), test.symbols, test.limit, lengths.data());
    double kraft = 0;
    for (const uint8_t length : lengths) {
      ASSERT_GE(length, 1);
      ASSERT_LE(length, test.limit);
      kraft += 1.0 / double(1u << length);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0) << test.symbols << " symbols";
  }
}

}  // namespace
