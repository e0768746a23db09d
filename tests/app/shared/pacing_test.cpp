#include "app/shared/pacing.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kPeriod = 1000000000 / 50;

TEST(FramePacing, TheFirstFrameStartsAtOnce) {
  FramePacer pacer;
  PacerStart(pacer, 50);
  EXPECT_EQ(PacerNextStart(pacer, 5000), 5000);
  EXPECT_EQ(PacerNextStart(pacer, 5000), 5000 + kPeriod);
}

TEST(FramePacing, DeadlinesStayOnTheGridWhenFramesRunLateOrEarly) {
  FramePacer pacer;
  PacerStart(pacer, 50);
  PacerNextStart(pacer, 0);
  // Frames finishing at varying times still start on multiples of the
  // period; a slightly late frame starts at once and the next one catches up.
  EXPECT_EQ(PacerNextStart(pacer, 3), kPeriod);
  EXPECT_EQ(PacerNextStart(pacer, kPeriod * 2 + 100), kPeriod * 2 + 100);
  EXPECT_EQ(PacerNextStart(pacer, kPeriod * 2 + 200), kPeriod * 3);
  EXPECT_EQ(PacerNextStart(pacer, kPeriod * 3 + 1), kPeriod * 4);
}

TEST(FramePacing, AFrameLateByMoreThanAPeriodMovesTheGrid) {
  FramePacer pacer;
  PacerStart(pacer, 50);
  PacerNextStart(pacer, 0);
  const int64_t late = kPeriod * 5 + 7;
  EXPECT_EQ(PacerNextStart(pacer, late), late);
  // No burst of frames to catch up: the next one is a period later.
  EXPECT_EQ(PacerNextStart(pacer, late + 10), late + kPeriod);
}

}  // namespace
