#include "sim/setup/read_params.h"

#include <cstring>

#include "numeric/decimal.h"
#include "sim/control/key_input.h"
#include "sim/control/state.h"
#include "sim/setup/airplane_text.h"
#include "sim/setup/console_output.h"

namespace {

constexpr int kParameterCount = 7;
constexpr int kLineBufferSize = 256;
// A line is read at most this many characters at a time; the rest of a
// longer line is read as the next line.
constexpr int kLineChunk = 254;

// Some editors begin a UTF-8 file with this mark; it is no part of the text.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

// The parameters in the order of the file's lines.
F64* const kParameters[kParameterCount] = {&fA, &fB, &fC, &fD, &fE, &fF, &fG};

// Without the file the user may fly the default airplane.
bool AcceptDefaultAirplane(const char* name) {
  ConsoleWrite("Could not find file ");
  ConsoleWrite(name != nullptr ? name : "(null)");
  ConsoleWrite("\nUse default airplane? (y/n): ");
  return getch() == 'y';
}

// The first piece of the file without a byte-order mark in front: the
// piece is then filled up to its full length from the file, as if the mark
// had never been there.
bool ReadFirstPiece(char* line) {
  int length = TextFileReadLine(line, kLineChunk + 1);
  if (length == 0) return false;
  if (length < kByteOrderMarkLength || std::memcmp(line, kByteOrderMark, kByteOrderMarkLength) != 0)
    return true;
  length -= kByteOrderMarkLength;
  std::memmove(line, line + kByteOrderMarkLength, length + 1);
  if (length == kLineChunk - kByteOrderMarkLength && line[length - 1] != '\n')
    TextFileReadLine(line + length, kByteOrderMarkLength + 1);
  return true;
}

}  // namespace

ParamsResult ReadParams(const char* name) {
  ParamsResult result;
  if (!TextFileOpen(name)) {
    if (!AcceptDefaultAirplane(name)) result.outcome = ParamsOutcome::kDefaultDeclined;
    return result;
  }
  char line[kLineBufferSize];
  // A file shorter than seven lines leaves the parameters past its end at
  // their defaults.
  for (int k = 0; k < kParameterCount; ++k) {
    const bool read = k == 0 ? ReadFirstPiece(line) : TextFileReadLine(line, kLineChunk + 1);
    if (!read) break;
    const DecimalScan scan = ScanDecimal(line);
    if (!scan.found) continue;
    if (scan.overflow) {
      TextFileClose();
      return ParamsResult{ParamsOutcome::kNumberTooLarge, name, k + 1};
    }
    *kParameters[k] = F64::FromBits(scan.bits);
  }
  TextFileClose();
  return result;
}
