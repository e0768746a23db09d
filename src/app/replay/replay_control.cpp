#include "app/replay/replay_control.h"

#include <cstdio>

namespace {

constexpr int kDefaultFramesPerSecond = 30;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanHome = 71;

int32_t LastFrame(const ReplayControl& replay) { return replay.length - 1; }

int32_t JumpFrames(const ReplayControl& replay) {
  return kReplayJumpSeconds * replay.frames_per_second;
}

// Back (or Home): the flight starts over and flies unpaced to the frame.
void JumpBackTo(ReplayControl& replay, int32_t frame) {
  replay.restart = true;
  replay.paused_at_end = false;
  replay.target = frame > 0 ? frame : 0;
}

// Forward at most to the frame before the last, where the replay pauses
// by itself: a jump never runs the recording's last frame, which is
// usually its quit key.
void JumpForward(ReplayControl& replay, int32_t shown) {
  int32_t frame = shown + JumpFrames(replay);
  if (frame > LastFrame(replay) - 1) frame = LastFrame(replay) - 1;
  if (frame > shown) replay.target = frame;
}

void ScanCode(ReplayControl& replay, uint8_t code, int32_t shown) {
  if (code == kScanLeft) JumpBackTo(replay, shown - JumpFrames(replay));
  if (code == kScanRight) JumpForward(replay, shown);
  if (code == kScanHome) JumpBackTo(replay, 0);
}

void Character(ReplayControl& replay, uint8_t code) {
  switch (code) {
    case ' ':
      replay.paused = !replay.paused;
      break;
    case '.':
      if (replay.paused) replay.step = true;
      break;
    case '[':
      if (replay.speed_shift > kReplaySlowest) --replay.speed_shift;
      break;
    case ']':
      if (replay.speed_shift < kReplayFastest) ++replay.speed_shift;
      break;
    case 'q':
    case 'Q':
      replay.quit = true;
      break;
    default:
      break;
  }
}

// m:ss.t, rounded to tenths first so 59.96 s is 1:00.0.
int FormatClock(int32_t frames, int frames_per_second, char* out, size_t size) {
  const int64_t tenths = (int64_t{frames} * 20 + frames_per_second) / (2 * frames_per_second);
  return std::snprintf(out, size, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                       static_cast<long long>(tenths % 600 / 10),
                       static_cast<long long>(tenths % 10));
}

}  // namespace

ReplayControl ReplayStart(int32_t length, int frames_per_second) {
  ReplayControl replay;
  replay.length = length;
  replay.frames_per_second = frames_per_second > 0 ? frames_per_second : kDefaultFramesPerSecond;
  return replay;
}

// Keys that come while a jump still flies to its frame count from there.
void ReplayKey(ReplayControl& replay, uint8_t code, int32_t shown) {
  if (replay.scan_code_next) {
    replay.scan_code_next = false;
    ScanCode(replay, code, replay.target >= 0 ? replay.target : shown);
  } else if (code == 0) {
    replay.scan_code_next = true;
  } else {
    Character(replay, code);
  }
}

bool ReplayHolds(ReplayControl& replay, int32_t next) {
  if (ReplaySeeking(replay, next)) return false;
  // A script without a quit key or an end line would fly on unsteered
  // past its last frame: the replay stays there, paused, until it is
  // sought back or ended.
  if (next > LastFrame(replay)) {
    replay.paused = true;
    replay.step = false;
    return true;
  }
  if (next == LastFrame(replay) && !replay.paused_at_end) {
    replay.paused_at_end = true;
    replay.paused = true;
  }
  if (!replay.paused) return false;
  if (!replay.step) return true;
  replay.step = false;
  return false;
}

bool ReplaySeeking(const ReplayControl& replay, int32_t next) { return next <= replay.target; }

int64_t ReplayFramePeriodNs(const ReplayControl& replay) {
  const int64_t period = 1000000000 / replay.frames_per_second;
  return replay.speed_shift >= 0 ? period >> replay.speed_shift : period << -replay.speed_shift;
}

int FormatReplayPosition(const ReplayControl& replay, int32_t frames_done, char* out, size_t size) {
  char now[32], total[32], speed[16];
  FormatClock(frames_done, replay.frames_per_second, now, sizeof now);
  FormatClock(replay.length, replay.frames_per_second, total, sizeof total);
  if (replay.speed_shift >= 0) {
    std::snprintf(speed, sizeof speed, "\u00d7%d", 1 << replay.speed_shift);
  } else {
    std::snprintf(speed, sizeof speed, "\u00d71/%d", 1 << -replay.speed_shift);
  }
  return std::snprintf(out, size, "replay %s / %s %s%s%s", now, total, speed,
                       replay.paused ? " paused" : "",
                       replay.another_airplane ? " \u2014 another airplane" : "");
}

int FormatReplayTitle(const ReplayControl& replay, int32_t frames_done, char* out, size_t size) {
  char position[96];
  FormatReplayPosition(replay, frames_done, position, sizeof position);
  return std::snprintf(out, size, "wingsim \u2014 %s", position);
}
