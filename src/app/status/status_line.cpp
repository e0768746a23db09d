#include "app/status/status_line.h"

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

// A text is kept cut to the row's size, so a longer one is the same text
// when the kept part matches.
bool SameText(const char* kept, const char* text) {
  return std::strncmp(kept, text != nullptr ? text : "", kStatusRowSize - 1) == 0;
}

// Text written into a fixed buffer, cut (and always ended) at its size:
// the line is formed every frame its figures change, so it is written by
// hand rather than through printf's format parsing.
class TextWriter {
 public:
  TextWriter(char* out, size_t size) : out_(out), last_(size - 1) { out_[0] = '\0'; }

  TextWriter& Text(const char* text) {
    const size_t length = strnlen(text, last_ - used_);
    std::memcpy(out_ + used_, text, length);
    used_ += length;
    out_[used_] = '\0';
    return *this;
  }
  // A whole number in decimal, "-" before a negative one.
  TextWriter& Whole(int64_t value) {
    if (value < 0) Text("-");
    return Digits(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
  }
  // Tenths as "-1.5", "0.3", "12.0".
  TextWriter& Tenths(int32_t tenths) {
    const int64_t value = tenths;
    const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    if (value < 0) Text("-");
    Digits(magnitude / 10);
    const char fraction[] = {'.', static_cast<char>('0' + magnitude % 10), '\0'};
    return Text(fraction);
  }
  size_t Used() const { return used_; }

 private:
  TextWriter& Digits(uint64_t magnitude) {
    char digits[24];
    char* first = digits + sizeof digits - 1;
    *first = '\0';
    do {
      *--first = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    return Text(first);
  }

  char* out_;
  size_t last_;
  size_t used_ = 0;
};

// Texts after the first are set off by two spaces; an empty one adds
// nothing.
void Add(TextWriter& row, const char* text) {
  if (text[0] == '\0') return;
  if (row.Used() > 0) row.Text("  ");
  row.Text(text);
}

void FormatStateRow(StatusLine& status) {
  TextWriter row(status.state_row, kStatusRowSize);
  Add(row, PhaseText(status.figures.phase));
  Add(row, status.flier);
  Add(row, status.replay);
  Add(row, status.auto_zoom ? "auto-zoom" : "");
}

// The intro has no figures yet: the airplane is not out.
void FormatFiguresRow(StatusLine& status) {
  const StatusFigures& figures = status.figures;
  TextWriter row(status.figures_row, kStatusRowSize);
  if (figures.phase == FlightPhase::kWaiting) return;
  row.Text("height ").Tenths(figures.height_tenths).Text(" m  speed ");
  row.Tenths(figures.speed_tenths).Text(" m/s  throttle ").Whole(figures.throttle_percent);
  row.Text("%  distance ").Tenths(figures.distance_tenths).Text(" m");
}

void FormatLine(StatusLine& status) {
  TextWriter line(status.line, sizeof status.line);
  line.Text(status.state_row);
  if (status.figures_row[0] != '\0') line.Text("  |  ").Text(status.figures_row);
  if (status.lesson[0] != '\0') line.Text("  |  ").Text(status.lesson);
}

void Keep(char* kept, const char* text) {
  TextWriter(kept, kStatusRowSize).Text(text != nullptr ? text : "");
}

}  // namespace

bool StatusUpdate(StatusLine& status, const StatusInputs& inputs) {
  const bool texts_same =
      status.auto_zoom == inputs.auto_zoom && SameText(status.replay, inputs.replay) &&
      SameText(status.flier, inputs.flier) && SameText(status.lesson, inputs.lesson);
  const bool figures_same = SameFigures(status.figures, inputs.figures);
  if (status.formed && texts_same && figures_same) return false;
  const bool state_same =
      status.formed && texts_same && status.figures.phase == inputs.figures.phase;
  status.formed = true;
  status.figures = inputs.figures;
  if (!state_same) {
    status.auto_zoom = inputs.auto_zoom;
    Keep(status.replay, inputs.replay);
    Keep(status.flier, inputs.flier);
    Keep(status.lesson, inputs.lesson);
    FormatStateRow(status);
  }
  FormatFiguresRow(status);
  FormatLine(status);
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
