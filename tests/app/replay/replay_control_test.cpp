/*
 * Drives the replay's pause, speed, jump and title logic without a window or a clock. Each test
 * starts a replay of a given length and rate, feeds it key bytes together with the frame then
 * shown, and asks whether the next frame is held back, how long a frame lasts and what the title
 * says. The state lives in the ReplayControl value, so the order of the calls matters.
 */
#include "app/replay/replay_control.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Arrow and Home keys arrive as two bytes, a 0 and then the scan code, as on a PC keyboard read
// through the BIOS.
constexpr uint8_t kLeft[] = {0, 75};
constexpr uint8_t kRight[] = {0, 77};
constexpr uint8_t kHome[] = {0, 71};

void Press(ReplayControl& replay, const uint8_t (&codes)[2], int32_t shown) {
  ReplayKey(replay, codes[0], shown);
  ReplayKey(replay, codes[1], shown);
}

std::string Title(const ReplayControl& replay, int32_t frames_done) {
  char text[128];
  FormatReplayTitle(replay, frames_done, text, sizeof text);
  return text;
}

TEST(ReplayControl, PauseStepsOneFrameAtATime) {
  ReplayControl replay = ReplayStart(1000, 30);
  EXPECT_FALSE(ReplayHolds(replay, 10));
  ReplayKey(replay, '.', 9);  // not paused: no step
  ReplayKey(replay, ' ', 9);
  EXPECT_TRUE(ReplayHolds(replay, 10));
  ReplayKey(replay, '.', 9);
  EXPECT_FALSE(ReplayHolds(replay, 10));  // the step runs frame 10
  EXPECT_TRUE(ReplayHolds(replay, 11));   // and the replay stays paused
  ReplayKey(replay, ' ', 10);
  EXPECT_FALSE(ReplayHolds(replay, 11));
}

// Each key doubles or halves the speed: three of the five presses reach 8 and the rest change
// nothing. From there six of the nine presses reach 1/8.
TEST(ReplayControl, SpeedsFromAnEighthToEightTimes) {
  ReplayControl replay = ReplayStart(1000, 30);
  EXPECT_EQ(ReplayFramePeriodNs(replay), 33333333);
  for (int k = 0; k < 5; ++k) ReplayKey(replay, ']', 0);
  EXPECT_EQ(ReplayFramePeriodNs(replay), 33333333 / 8);
  EXPECT_EQ(Title(replay, 0), "wingsim \u2014 replay 0:00.0 / 0:33.3 \u00d78");
  for (int k = 0; k < 9; ++k) ReplayKey(replay, '[', 0);
  EXPECT_EQ(ReplayFramePeriodNs(replay), 33333333 * 8);
  EXPECT_EQ(Title(replay, 0), "wingsim \u2014 replay 0:00.0 / 0:33.3 \u00d71/8");
}

// Five seconds are 150 frames at 30 a second, so 400 goes to 250 or 550. Going back means running
// again from the start, hence the restart. Forward jumps stop at 998, which leaves the last frame,
// 999, still to run; from 998 itself there is no jump and the target stays -1.
TEST(ReplayControl, JumpsLandFiveSecondsAwayWithinTheRecording) {
  struct Case {
    const char* name;
    const uint8_t* key;
    int32_t shown;
    bool restart;
    int32_t target;
  };
  const Case cases[] = {
      {"back", kLeft, 400, true, 250},        {"back past the start", kLeft, 100, true, 0},
      {"forward", kRight, 400, false, 550},   {"forward past the end", kRight, 900, false, 998},
      {"at the end", kRight, 998, false, -1}, {"home", kHome, 400, true, 0},
  };
  for (const Case& c : cases) {
    ReplayControl replay = ReplayStart(1000, 30);
    ReplayKey(replay, c.key[0], c.shown);
    ReplayKey(replay, c.key[1], c.shown);
    EXPECT_EQ(replay.restart, c.restart) << c.name;
    EXPECT_EQ(replay.target, c.target) << c.name;
  }
}

TEST(ReplayControl, JumpsDuringAJumpCountFromWhereItGoes) {
  ReplayControl replay = ReplayStart(1000, 30);
  Press(replay, kRight, 100);
  // Counted from the pending target, 250 + 150 = 400, and not from the frame shown, which would
  // give 270.
  Press(replay, kRight, 120);  // frame 120 is on the way to 250
  EXPECT_EQ(replay.target, 400);
  Press(replay, kLeft, 130);
  EXPECT_TRUE(replay.restart);
  EXPECT_EQ(replay.target, 250);
}

TEST(ReplayControl, SeekingRunsUnpausedAndThePauseBeforeTheLastFrameComesOnce) {
  ReplayControl replay = ReplayStart(1000, 30);
  ReplayKey(replay, ' ', 400);
  Press(replay, kLeft, 400);
  EXPECT_TRUE(ReplaySeeking(replay, 0));
  EXPECT_FALSE(ReplayHolds(replay, 250));  // flies to the target although paused
  EXPECT_FALSE(ReplaySeeking(replay, 251));
  EXPECT_TRUE(ReplayHolds(replay, 251));
  ReplayControl ending = ReplayStart(1000, 30);
  // Asking is not a mere query here: before the last frame it also pauses the replay, as the title
  // shows. The space key lifts that pause and the same question then lets frame 999 run.
  EXPECT_TRUE(ReplayHolds(ending, 999));
  EXPECT_EQ(Title(ending, 999), "wingsim \u2014 replay 0:33.3 / 0:33.3 \u00d71 paused");
  ReplayKey(ending, ' ', 998);
  EXPECT_FALSE(ReplayHolds(ending, 999));
}

// A script that neither quits nor ends: its last frame is where it stays.
TEST(ReplayControl, NoFramePastTheLastRuns) {
  ReplayControl replay = ReplayStart(42, 30);
  EXPECT_TRUE(ReplayHolds(replay, 41));
  ReplayKey(replay, ' ', 40);
  EXPECT_FALSE(ReplayHolds(replay, 41));
  // Frames are numbered from 0, so 42 would be a 43rd frame; neither unpausing nor stepping may
  // let it run. The ']' also doubles the speed, which is the 2 in the title below.
  for (const uint8_t key : {' ', '.', ']'}) {
    ReplayKey(replay, key, 41);
    EXPECT_TRUE(ReplayHolds(replay, 42)) << key;
  }
  Press(replay, kRight, 41);
  EXPECT_TRUE(ReplayHolds(replay, 42));
  EXPECT_EQ(Title(replay, 42), "wingsim \u2014 replay 0:01.4 / 0:01.4 \u00d72 paused");
  Press(replay, kHome, 41);
  EXPECT_TRUE(replay.restart);
  // The jump to frame 0 runs that frame even though the replay was paused.
  EXPECT_FALSE(ReplayHolds(replay, 0));
}

TEST(ReplayControl, TitleClockRoundsToTenths) {
  const ReplayControl replay = ReplayStart(1950, 30);
  EXPECT_EQ(Title(replay, 372), "wingsim \u2014 replay 0:12.4 / 1:05.0 \u00d71");
  // 1799 frames are 59.97 seconds; rounding has to carry into the minutes and not show 0:60.0.
  EXPECT_EQ(Title(replay, 1799), "wingsim \u2014 replay 1:00.0 / 1:05.0 \u00d71");
}

}  // namespace
