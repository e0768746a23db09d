#include "app/pictures/gif_frames.h"

#include <cstring>

namespace {

// The hundredth at which frame k starts showing, rounded half up.
int64_t FrameStart(int64_t frame, int64_t frames_per_second) {
  return (frame * 200 + frames_per_second) / (2 * frames_per_second);
}

bool RowsEqual(const Page& a, const Page& b, int y) {
  return std::memcmp(a.pixel[y], b.pixel[y], kScreenWidth) == 0;
}

// Eight pixels at a time: rows are compared where most of them are equal.
uint64_t Word(const uint8_t* row, int x) {
  uint64_t word;
  std::memcpy(&word, row + x, sizeof word);
  return word;
}

constexpr int kWord = 8;
static_assert(kScreenWidth % kWord == 0);

// Narrows [*left, *right) to hold every differing pixel of row y.
void WidenToRow(const uint8_t* a, const uint8_t* b, int* left, int* right) {
  int x = 0;
  while (x < *left && Word(a, x) == Word(b, x)) x += kWord;
  while (x < *left && a[x] == b[x]) ++x;
  if (x < *left) *left = x;
  int end = kScreenWidth;
  while (end > *right && Word(a, end - kWord) == Word(b, end - kWord)) end -= kWord;
  while (end > *right && a[end - 1] == b[end - 1]) --end;
  if (end > *right) *right = end;
}

}  // namespace

int GifFrameDelay(int32_t frame, int frames_per_second) {
  return static_cast<int>(FrameStart(frame + int64_t{1}, frames_per_second) -
                          FrameStart(frame, frames_per_second));
}

PixelRect ChangedRect(const Page& before, const Page& after) {
  int top = 0;
  while (top < kScreenHeight && RowsEqual(before, after, top)) ++top;
  if (top == kScreenHeight) return PixelRect{0, 0, 1, 1};
  int bottom = kScreenHeight;
  while (RowsEqual(before, after, bottom - 1)) --bottom;
  int left = kScreenWidth;
  int right = 0;
  for (int y = top; y < bottom; ++y) WidenToRow(before.pixel[y], after.pixel[y], &left, &right);
  return PixelRect{left, top, right - left, bottom - top};
}
