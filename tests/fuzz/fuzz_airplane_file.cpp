// The airplane file reader on any bytes: it never crashes, and the seven
// parameters equal a plain reading of the same bytes (pieces of at most 254
// characters up to a line feed, the decimal number at the start of each
// piece, its value from strtod).  A number too large for a double ends the
// program with a message, which cannot happen inside this process: such
// inputs check only that the scanner reports the overflow.
#include <unistd.h>

#include <cmath>
#include <string>

#include "control/state.h"
#include "decimal_prefix.h"
#include "fuzz_check.h"
#include "numeric/decimal.h"
#include "setup/read_params.h"

namespace {

constexpr int kParameters = 7;
constexpr size_t kPieceMax = 254;

struct Expected {
  uint64_t bits[kParameters];
  int overflow_line = 0;  // 1-based; 0 when none
  std::string overflow_text;
};

Expected ReadPlainly(const uint8_t* data, size_t size) {
  Expected expected;
  const F64 defaults[kParameters] = {fA, fB, fC, fD, fE, fF, fG};
  for (int k = 0; k < kParameters; ++k) expected.bits[k] = defaults[k].ToBits();
  size_t position = 0;
  for (int k = 0; k < kParameters && position < size; ++k) {
    size_t end = position;
    while (end < size && end - position < kPieceMax) {
      if (data[end++] == '\n') break;
    }
    // The piece as a C string: a NUL byte ends it.
    const std::string piece(reinterpret_cast<const char*>(data + position), end - position);
    position = end;
    const DecimalPrefix number = ReadDecimalPrefix(piece.c_str());
    if (!number.found) continue;
    if (std::isinf(number.value)) {
      expected.overflow_line = k + 1;
      expected.overflow_text = piece;
      return expected;
    }
    expected.bits[k] = DoubleBits(number.value);
  }
  return expected;
}

// One temporary file for the whole run, removed at exit.
struct TemporaryFile {
  std::string path;
  TemporaryFile() {
    char name[] = "/tmp/wingsim-fuzz-airplane-XXXXXX";
    const int fd = mkstemp(name);
    FUZZ_CHECK(fd >= 0, "cannot make a temporary file");
    close(fd);
    path = name;
  }
  ~TemporaryFile() { unlink(path.c_str()); }
};

const char* FilePath() {
  static const TemporaryFile file;
  return file.path.c_str();
}

void WriteFile(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(FilePath(), "wb");
  FUZZ_CHECK(file != nullptr, "cannot write %s", FilePath());
  FUZZ_CHECK(std::fwrite(data, 1, size, file) == size, "short write to %s", FilePath());
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetState();
  const Expected expected = ReadPlainly(data, size);
  if (expected.overflow_line != 0) {
    const DecimalScan scan = ScanDecimal(expected.overflow_text.c_str());
    FUZZ_CHECK(scan.found && scan.overflow, "line %d overflows, but the scanner read %016llx",
               expected.overflow_line, static_cast<unsigned long long>(scan.bits));
    return 0;
  }
  WriteFile(data, size);
  ReadParams(FilePath());
  const F64 actual[kParameters] = {fA, fB, fC, fD, fE, fF, fG};
  for (int k = 0; k < kParameters; ++k) {
    FUZZ_CHECK(actual[k].ToBits() == expected.bits[k], "parameter %d: %016llx, expected %016llx",
               k + 1, static_cast<unsigned long long>(actual[k].ToBits()),
               static_cast<unsigned long long>(expected.bits[k]));
  }
  return 0;
}
