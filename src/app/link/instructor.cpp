/*
 * Two flags hold whether there is an instructor and who has the controls; a Tab read flips the
 * second, which decides the keys dropped and the status text.
 */
#include "app/link/instructor.h"

#include <algorithm>
#include <cstring>

namespace {

bool active = false;
bool instructor_flies = false;

}  // namespace

void InstructorOpen(bool is_active) {
  active = is_active;
  instructor_flies = is_active;
}

void InstructorClose() { InstructorOpen(false); }

bool InstructorActive() { return active; }
bool InstructorFlies() { return active && instructor_flies; }
bool InstructorStudentFlies() { return active && !instructor_flies; }

void InstructorKeyRead(uint8_t key) {
  if (active && key == kHandOverKey) instructor_flies = !instructor_flies;
}

bool InstructorDropsKey(uint8_t key) {
  if (!InstructorFlies()) return false;
  // Tab is not listed, so the student can still take the controls.
  switch (key) {
    case '4':
    case '6':
    case '8':
    case '2':
    case '5':
    case 'a':
    case 'z':
    case 's':
    case 'x':
      return true;
    default:
      return false;
  }
}

int InstructorStatusText(char* out, size_t size) {
  if (!active || size == 0) return 0;
  const char* text = instructor_flies ? "the instructor flies - Tab: take the controls"
                                      : "you fly - Tab: hand the controls back";
  // Text too long for out is cut to leave room for the terminator: size 10 takes 9 characters and
  // returns 9.
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
  return static_cast<int>(length);
}
