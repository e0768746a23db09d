// The status line shown beside the picture: what the flight is doing and
// its figures (height, airspeed, throttle, distance from the pilot), with
// the replay's position or a lesson's progress.  It is measured once per
// frame from the state after the frame; its text is formed again only when
// a value it shows changes, in fixed buffers (nothing is allocated).
#pragma once

#include <cstddef>
#include <cstdint>

enum class FlightPhase {
  kWaiting,   // the intro screen waits for its key
  kOnGround,  // not flown since the start or the last reset
  kFlying,    // above the ground
  kLanded,    // back on the ground after flying, not crashed
  kCrashed,
};

// The figures as the line shows them: whole tenths and percents, so two
// states that look the same compare equal.
struct StatusFigures {
  FlightPhase phase = FlightPhase::kWaiting;
  int32_t height_tenths = 0;  // metres above the resting height
  int32_t speed_tenths = 0;   // airspeed, m/s
  int32_t throttle_percent = 0;
  int32_t distance_tenths = 0;  // horizontal distance from the pilot, m
};

// Everything the line shows.  The texts are borrowed (they must stay valid
// until the next update) and may be nullptr for none.
struct StatusInputs {
  StatusFigures figures;
  const char* replay = nullptr;  // "replay 0:12.4 / 1:05.0 ×2 paused"
  // Who flies beside an instructor (InstructorStatusText).
  const char* flier = nullptr;
  // A lesson's goal, its progress and who flies (LessonStatusText).
  const char* lesson = nullptr;
  bool auto_zoom = false;
};

constexpr size_t kStatusRowSize = 160;

// The line's text, UTF-8, in rows: the state (with who flies, the replay's
// position and auto-zoom), the figures, and in a lesson the lesson's own.  line is
// the rows in one, joined by "  |  ", as files and the page show it.
struct StatusLine {
  bool formed = false;
  StatusFigures figures;
  bool auto_zoom = false;
  char replay[kStatusRowSize] = "";
  char flier[kStatusRowSize] = "";
  char lesson[kStatusRowSize] = "";
  char state_row[kStatusRowSize] = "";
  char figures_row[kStatusRowSize] = "";
  char line[3 * kStatusRowSize + 16] = "";
};

// Takes inputs into status; true when the text changed (and was formed).
bool StatusUpdate(StatusLine& status, const StatusInputs& inputs);

// The phase after a frame: crashed, in the air (height above 0), or on the
// ground, landed when it flew since the flight began or was reset.  flown
// carries that memory from frame to frame.
FlightPhase NextPhase(bool& flown, bool crashed, bool in_air, bool reset);
