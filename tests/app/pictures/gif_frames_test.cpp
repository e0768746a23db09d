/*
 * Checks two steps of making a GIF: rounding frame delays to hundredths of a second without losing
 * time over a long flight, and finding the rectangle of pixels that differ between two pages. The
 * delay tests add up the delays themselves and compare the sum with the exact time.
 */
#include "app/pictures/gif_frames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GifFrameDelay, VariesSoThatEverySecondIsASecond) {
  // A frame lasts 3.33 hundredths; the running sums 3.33, 6.67 and 10 round to 3, 7 and 10, whose
  // steps are 3, 4 and 3.
  EXPECT_EQ(GifFrameDelay(0, 30), 3);
  EXPECT_EQ(GifFrameDelay(1, 30), 4);
  EXPECT_EQ(GifFrameDelay(2, 30), 3);
  // For every rate the delays of the first n frames add up to n / fps
  // seconds within half a hundredth, and never go backwards.
  for (int fps : {1, 7, 24, 25, 30, 60, 144, 1000}) {
    int64_t total = 0;
    for (int32_t frame = 0; frame < 5000; ++frame) {
      const int delay = GifFrameDelay(frame, fps);
      ASSERT_GE(delay, 0) << fps;
      total += delay;
      const int64_t exact_doubled = (frame + 1) * int64_t{200};  // 2 * 100 * n, over fps
      // The sum may be 1/200 second off at most; multiplying both sides by 200 * fps keeps the
      // check in whole numbers.
      ASSERT_LE(std::abs(total * 2 * fps - exact_doubled), fps)
          << "fps " << fps << " frame " << frame;
    }
  }
}

TEST(GifFrameDelay, LongFlightsDoNotOverflow) { EXPECT_EQ(GifFrameDelay(INT32_MAX - 1, 100), 1); }

Page before, after;

TEST(ChangedRect, BoundsEveryDifferenceAndNothingMore) {
  struct Case {
    const char* name;
    int points[3][2];  // pixels changed (x, y); x < 0: none
    PixelRect expected;
  };
  // Sizes count both end pixels: "inside words" spans x 9 to 630, so the width is 630 - 9 + 1 =
  // 622. Equal pages give one pixel at the origin, not an empty rectangle.
  const Case cases[] = {
      {"nothing changed", {{-1, 0}, {-1, 0}, {-1, 0}}, {0, 0, 1, 1}},
      {"one pixel", {{13, 7}, {-1, 0}, {-1, 0}}, {13, 7, 1, 1}},
      {"the corners", {{0, 0}, {639, 349}, {-1, 0}}, {0, 0, 640, 350}},
      {"inside words", {{9, 100}, {630, 20}, {300, 200}}, {9, 20, 622, 181}},
      {"last column only", {{639, 5}, {-1, 0}, {-1, 0}}, {639, 5, 1, 1}},
  };
  for (const Case& c : cases) {
    std::memset(&before, 7, sizeof before);
    std::memcpy(&after, &before, sizeof after);
    for (const auto& p : c.points) {
      if (p[0] >= 0) after.pixel[p[1]][p[0]] = 4;
    }
    const PixelRect r = ChangedRect(before, after);
    EXPECT_EQ(r.left, c.expected.left) << c.name;
    EXPECT_EQ(r.top, c.expected.top) << c.name;
    EXPECT_EQ(r.width, c.expected.width) << c.name;
    EXPECT_EQ(r.height, c.expected.height) << c.name;
  }
}

}  // namespace
