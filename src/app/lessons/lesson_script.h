// The input script of a lesson that starts after an instructor's flight:
// the instructor's recording up to its end line, then the student's script
// from the frame after it (the student's keys during the instructor's
// flight are not the student's to give, so they are left out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shared/error.h"

// Checks both files (errors as "FILE:LINE: message") and builds the merged
// script in text.  until: the instructor's last frame, or -1 for the one
// its end line names.  handover: the student's first frame.  student_file
// may be nullptr.
bool BuildLessonScript(const char* instructor_file, int32_t until, const char* student_file,
                       std::string& text, int32_t& handover, Error& error);
