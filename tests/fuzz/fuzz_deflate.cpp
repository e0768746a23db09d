// The deflate encoder on any bytes: zlib's decoder gives back exactly the
// input, the stream ends with its final block, and the Adler-32 sum is
// zlib's.  The first byte sets the row length the encoder looks back by,
// the second how many searches of the cheapest parse it makes.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/pictures/deflate_block.h"
#include "app/pictures/deflate_parse.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  const int row_bytes = 1 + 2 * input[0];
  const int passes = 1 + input[1] % 2;
  const uint8_t* data = input + 2;
  const size_t data_size = std::min<size_t>(size - 2, DeflateParser::kMaxInput);
  static DeflateParser parser;
  static std::vector<DeflateToken> tokens(DeflateParser::kMaxTokens);
  const int count = parser.Parse(data, int(data_size), row_bytes, passes, tokens.data());
  std::vector<uint8_t> stream(DeflateBound(data_size));
  const size_t stream_size =
      WriteDeflateBlocks(tokens.data(), count, data, data_size, stream.data());
  FUZZ_CHECK(stream_size <= stream.size(), "%zu bytes written, room for %zu", stream_size,
             stream.size());

  std::vector<uint8_t> back(data_size + 1);
  z_stream z = {};
  FUZZ_CHECK(inflateInit2(&z, -15) == Z_OK, "inflateInit2");
  z.next_in = stream.data();
  z.avail_in = static_cast<uInt>(stream_size);
  z.next_out = back.data();
  z.avail_out = static_cast<uInt>(back.size());
  const int status = inflate(&z, Z_FINISH);
  const size_t decoded = z.total_out;
  const uInt left = z.avail_in;
  inflateEnd(&z);
  FUZZ_CHECK(status == Z_STREAM_END, "inflate: %d (%s)", status, z.msg ? z.msg : "");
  FUZZ_CHECK(left == 0, "%u bytes after the final block", left);
  FUZZ_CHECK(decoded == data_size && std::equal(data, data + data_size, back.begin()),
             "%zu bytes decoded of %zu, or different", decoded, data_size);
  const uLong sum = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(data_size));
  FUZZ_CHECK(Adler32(data, data_size) == sum, "Adler-32 differs");
  return 0;
}
