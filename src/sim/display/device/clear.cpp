// Clearing the active page: only the spans drawn since its last clear are
// cleared, in runs that take in whole aligned blocks.  The pixels outside
// the spans are colour 0 already, so clearing more than a span, anywhere on
// the page, changes nothing; that freedom keeps the clears few and cheap.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sim/display/device/device_state.h"

namespace {

// Runs start and end on whole cache lines (the page and its rows start on
// one), so that a clear touches no line the drawing did not.
constexpr ptrdiff_t kClearBlock = 64;
// Runs are cleared in pieces of this many bytes by plain stores of a fixed
// size, up to kLongClear bytes; longer runs by memset.  A run's last piece
// may reach past its end: clearing more of the page is harmless.
constexpr ptrdiff_t kClearPiece = kClearBlock;
constexpr ptrdiff_t kLongClear = 1024;
// The spans of neighbouring rows are cleared as one run when fewer zeros
// than this lie between them (about what starting a clear costs), so a page
// drawn all over is cleared in one go.
constexpr ptrdiff_t kJoinGap = 64;
constexpr ptrdiff_t kPageBytes = sizeof(Page);

// A run of page bytes [begin, end) to clear.
struct ClearRun {
  ptrdiff_t begin = 0, end = 0;
};

// One piece of kClearPiece bytes.  A fixed-size memset is a few vector
// stores; the build without an FPU has no vector registers, and there it
// would become string instructions, which cost more to start than eight
// word stores.
void ClearPiece(uint8_t* p) {
#if WINGSIM_SOFT_FLOAT
  static_assert(kClearPiece == 8 * sizeof(uint64_t));
  constexpr uint64_t kZero = 0;
  for (ptrdiff_t at = 0; at < kClearPiece; at += 8) std::memcpy(p + at, &kZero, 8);
#else
  std::memset(p, 0, kClearPiece);
#endif
}

void ClearRunOf(Page& page, const ClearRun& run) {
  // From the page as a whole: a run may span rows.
  uint8_t* start = reinterpret_cast<uint8_t*>(page.pixel) + run.begin;
  const ptrdiff_t length = run.end - run.begin;
  if (length <= kLongClear && run.begin + kLongClear <= kPageBytes) {
    for (ptrdiff_t done = 0; done < length; done += kClearPiece) {
      ClearPiece(start + done);
    }
  } else if (length > 0) {
    std::memset(start, 0, static_cast<size_t>(length));
  }
}

// Clears the drawn spans of the marked rows, in row order, and empties them
// in the same pass.
void ClearDrawnSpans(Page& page, DrawnSpans& spans) {
  ClearRun run;
  for (int word = 0; word < kRowWords; ++word) {
    for (uint64_t bits = spans.marked[word]; bits != 0; bits &= bits - 1) {
      const int y = word * 64 + __builtin_ctzll(bits);
      DrawnSpan& span = spans.row[y];
      if (span.left > span.right) continue;
      // Both ends are on the page, so unsigned division rounds as wanted.
      const auto left = static_cast<unsigned>(span.left);
      const auto right = static_cast<unsigned>(span.right);
      span = kNoSpan;
      const ptrdiff_t row = ptrdiff_t{y} * kScreenWidth;
      const ptrdiff_t begin = row + left / kClearBlock * kClearBlock;
      const ptrdiff_t end = row + (right / kClearBlock + 1) * kClearBlock;
      if (run.end > run.begin && begin - run.end <= kJoinGap) {
        run.end = end;
        continue;
      }
      ClearRunOf(page, run);
      run = {begin, end};
    }
    spans.marked[word] = 0;
  }
  ClearRunOf(page, run);
}

// Checks, in builds made for finding faults, that a clear left the page
// blank: a drawing operation that did not widen its spans would leave
// pixels behind.  A trap rather than a report: the device has no output.
void CheckPageIsBlank(const Page& page) {
#if !defined(NDEBUG) || defined(WINGSIM_CHECK_CLEARS)
  for (const auto& row : page.pixel) {
    for (uint8_t pixel : row) {
      if (pixel != 0) __builtin_trap();
    }
  }
#else
  (void)page;
#endif
}

}  // namespace

void ClearPage(Page& page, DrawnSpans& spans) {
  ClearDrawnSpans(page, spans);
  CheckPageIsBlank(page);
}

void cleardevice() { ClearPage(ActivePage(), ActiveDrawnSpans()); }
