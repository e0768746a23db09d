/*
 * Finds the built-in lessons on disk, loads one by number or a lesson file by path, and keeps the
 * record of those passed. Built-in paths go through LessonFolder, which searches anew at each
 * call. The record lives in one array: ReadLessonsPassed fills it from the file once, LessonPassed
 * answers from it alone, and RecordLessonPassed marks a number and writes the whole array back.
 * LessonPassed is therefore false for every lesson until one of the other two has run.
 */
#include "app/lessons/lesson_catalogue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/shared/host_port.h"

namespace {

// Tries to open the file, so one that is there but cannot be read counts as absent.
bool Exists(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::string BuiltInPath(int number) {
  return LessonFolder() + "/" + std::to_string(number) + ".lesson";
}

// A whole number from 1 to kMaxLessons, or 0.
int LessonNumber(const char* text) {
  int number = 0;
  for (const char* c = text; *c != 0; ++c) {
    // The limit is tested before a digit is added, so a long run of digits cannot overflow: "1000"
    // stops at its last digit with 100 in hand, and "100" leaves the loop to be turned down by the
    // return.
    if (*c < '0' || *c > '9' || number > kMaxLessons) return 0;
    number = number * 10 + (*c - '0');
  }
  return number <= kMaxLessons ? number : 0;
}

// The passed lessons' numbers, read once.
bool progress_read = false;
bool passed[kMaxLessons + 1] = {};

// No record yet is none passed.
bool ReadProgress(Error& error) {
  const std::string path = ProgressFile();
  if (path.empty()) return true;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr)
    return errno == ENOENT || FailErrno(error, errno, "cannot read %s", path.c_str());
  char line[64];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    line[std::strcspn(line, "\r\n")] = 0;
    const int number = LessonNumber(line);
    // A line that holds no lesson number is passed over, not reported.
    if (number > 0) passed[number] = true;
  }
  const bool read =
      std::ferror(file) == 0 || FailErrno(error, errno, "cannot read %s", path.c_str());
  std::fclose(file);
  return read;
}

// False with the reason alone in error.
bool WriteProgress(const std::string& path, Error& error) {
  // fopen makes no folders, so the record's folder has to be there before the file is opened.
  const std::string folder = path.substr(0, path.rfind('/'));
  if (const int number = System().make_directories(folder.c_str()); number != 0)
    return FailErrno(error, number);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return FailErrno(error, errno);
  for (int k = 1; k <= kMaxLessons; ++k) {
    if (passed[k]) std::fprintf(file, "%d\n", k);
  }
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  // Kept now because fclose, which must run either way, may change errno.
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  // The first error is the one reported.
  if (!written) return FailErrno(error, write_error);
  return closed || FailErrno(error, errno);
}

const char* (*find_program_folder)() = nullptr;

}  // namespace

void SetProgramFolderFinder(const char* (*find)()) { find_program_folder = find; }

// The first match wins. The environment's folder is taken unchecked, the next two count only if
// they hold 1.lesson, and the last is returned even when it has no lessons.
std::string LessonFolder() {
  if (const char* dir = std::getenv("WINGSIM_LESSON_DIR"); dir != nullptr && *dir != 0) return dir;
  const char* program_folder = find_program_folder != nullptr ? find_program_folder() : nullptr;
  if (program_folder != nullptr && *program_folder != 0) {
    const std::string beside = std::string(program_folder) + "/../share/wingsim/lessons";
    if (Exists(beside + "/1.lesson")) return beside;
  }
  if (Exists(std::string(WINGSIM_SOURCE_LESSONS) + "/1.lesson")) return WINGSIM_SOURCE_LESSONS;
  return WINGSIM_INSTALLED_LESSONS;
}

bool LessonLoad(const char* which, Lesson& lesson, Error& error) {
  const int number = LessonNumber(which);
  // "0", "100" and "3a" all give 0 and are opened as paths; a file named just "3" needs "./3".
  if (number == 0) return LessonFileLoad(which, which, lesson, error);
  const std::string path = BuiltInPath(number);
  if (!Exists(path)) {
    Fail(error, "there is no lesson %d (--lessons lists them)", number);
    return false;
  }
  return LessonFileLoad(path.c_str(), which, lesson, error);
}

std::string ProgressFile() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative value is passed over as if unset.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/wingsim/lessons-passed";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == 0) return "";
  return std::string(home) + "/.local/state/wingsim/lessons-passed";
}

// Stops at the first gap: with lessons 1, 2 and 4 the count is 2, though LessonLoad still finds 4.
int CountLessons() {
  int count = 0;
  while (count < kMaxLessons && Exists(BuiltInPath(count + 1))) ++count;
  return count;
}

bool ReadLessonsPassed(Error& error) {
  if (progress_read) return true;
  // Set before the reading, so a failure is reported once and not tried again.
  progress_read = true;
  return ReadProgress(error);
}

bool LessonPassed(int number) { return number > 0 && number <= kMaxLessons && passed[number]; }

bool RecordLessonPassed(int number, Error& error) {
  if (number <= 0 || number > kMaxLessons) return true;
  // A record that cannot be read is said, and this lesson is kept all the
  // same.
  const bool read = ReadLessonsPassed(error);
  // The earlier passes are read before this because WriteProgress replaces the whole file with
  // what the array holds.
  passed[number] = true;
  const std::string path = ProgressFile();
  if (path.empty())
    return FailAlso(error,
                    "cannot keep the lessons passed: neither XDG_STATE_HOME nor HOME is set");
  // A platform without folders (the page) keeps the lessons passed itself.
  Error reason;
  if (!WriteProgress(path, reason) && reason.number != ENOSYS)
    return FailAlso(error, "cannot keep the lessons passed in %s: %s", path.c_str(), reason.text);
  return read;
}
