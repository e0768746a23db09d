// One command line from the autopilot: words separated by spaces,
// "aileron V", "elevator V", "throttle V" (V a hexadecimal float as %a
// writes it, or a decimal), "key K" (keys as in an input script) and
// "quit".  An empty line is a command that changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/input/control_mapping.h"
#include "app/shared/error.h"

struct AutopilotCommand {
  static constexpr int kMaxMoves = 8;
  static constexpr int kMaxKeys = 64;
  struct Move {
    Control control;
    F64 value;
  };
  Move moves[kMaxMoves];  // in the order of the line
  int move_count = 0;
  uint8_t keys[kMaxKeys];
  int key_count = 0;
  bool quit = false;
};

// Parses line line_number, [begin, end) without its line feed.  On failure
// error holds "autopilot:LINE: message".
bool ParseAutopilotCommand(const char* begin, const char* end, int line_number,
                           AutopilotCommand& command, Error& error);
