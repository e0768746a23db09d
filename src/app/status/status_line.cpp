#include "app/status/status_line.h"

#include <cstdio>
#include <cstring>

namespace {

const char* PhaseText(FlightPhase phase) {
  switch (phase) {
    case FlightPhase::kWaiting:
      return "waiting \u2014 press any key";
    case FlightPhase::kOnGround:
      return "on the ground";
    case FlightPhase::kFlying:
      return "flying";
    case FlightPhase::kLanded:
      return "landed";
    case FlightPhase::kCrashed:
      return "CRASHED \u2014 press i to reset";
  }
  return "";
}

bool SameFigures(const StatusFigures& a, const StatusFigures& b) {
  return a.phase == b.phase && a.height_tenths == b.height_tenths &&
         a.speed_tenths == b.speed_tenths && a.throttle_percent == b.throttle_percent &&
         a.distance_tenths == b.distance_tenths;
}

bool SameText(const char* kept, const char* text) {
  return std::strcmp(kept, text != nullptr ? text : "") == 0;
}

void Keep(char* kept, const char* text) {
  std::snprintf(kept, kStatusRowSize, "%s", text != nullptr ? text : "");
}

// Tenths as "-1.5", "0.3", "12.0".
void FormatTenths(int32_t tenths, char* out, size_t size) {
  const int64_t value = tenths;
  const int64_t magnitude = value < 0 ? -value : value;
  std::snprintf(out, size, "%s%lld.%lld", value < 0 ? "-" : "",
                static_cast<long long>(magnitude / 10), static_cast<long long>(magnitude % 10));
}

// A text added to the row after two spaces; nothing for an empty one.
size_t Append(char* row, size_t used, const char* text) {
  if (text[0] == '\0' || used + 1 >= kStatusRowSize) return used;
  const int written =
      std::snprintf(row + used, kStatusRowSize - used, "%s%s", used > 0 ? "  " : "", text);
  const size_t end = used + static_cast<size_t>(written);
  return end < kStatusRowSize ? end : kStatusRowSize - 1;
}

void FormatStateRow(StatusLine& status) {
  size_t used = Append(status.state_row, 0, PhaseText(status.figures.phase));
  used = Append(status.state_row, used, status.flier);
  used = Append(status.state_row, used, status.replay);
  Append(status.state_row, used, status.auto_zoom ? "auto-zoom" : "");
}

// The intro has no figures yet: the airplane is not out.
void FormatFiguresRow(StatusLine& status) {
  const StatusFigures& figures = status.figures;
  if (figures.phase == FlightPhase::kWaiting) {
    status.figures_row[0] = '\0';
    return;
  }
  char height[24], speed[24], distance[24];
  FormatTenths(figures.height_tenths, height, sizeof height);
  FormatTenths(figures.speed_tenths, speed, sizeof speed);
  FormatTenths(figures.distance_tenths, distance, sizeof distance);
  std::snprintf(status.figures_row, kStatusRowSize,
                "height %s m  speed %s m/s  throttle %d%%  distance %s m", height, speed,
                static_cast<int>(figures.throttle_percent), distance);
}

}  // namespace

bool StatusUpdate(StatusLine& status, const StatusInputs& inputs) {
  if (status.formed && SameFigures(status.figures, inputs.figures) &&
      status.auto_zoom == inputs.auto_zoom && SameText(status.replay, inputs.replay) &&
      SameText(status.flier, inputs.flier) && SameText(status.lesson, inputs.lesson))
    return false;
  status.formed = true;
  status.figures = inputs.figures;
  status.auto_zoom = inputs.auto_zoom;
  Keep(status.replay, inputs.replay);
  Keep(status.flier, inputs.flier);
  Keep(status.lesson, inputs.lesson);
  status.state_row[0] = '\0';
  FormatStateRow(status);
  FormatFiguresRow(status);
  const bool figures = status.figures_row[0] != '\0', lesson = status.lesson[0] != '\0';
  std::snprintf(status.line, sizeof status.line, "%s%s%s%s%s", status.state_row,
                figures ? "  |  " : "", status.figures_row, lesson ? "  |  " : "", status.lesson);
  return true;
}

FlightPhase NextPhase(bool& flown, bool crashed, bool in_air, bool reset) {
  if (reset) flown = false;
  if (crashed) return FlightPhase::kCrashed;
  if (in_air) {
    flown = true;
    return FlightPhase::kFlying;
  }
  return flown ? FlightPhase::kLanded : FlightPhase::kOnGround;
}
