// The lessons that come with the program (N.lesson, numbered from 1 in the
// lessons folder) and the record of the ones passed.
#pragma once

#include <cstddef>
#include <string>

#include "app/lessons/lesson_file.h"
#include "app/shared/error.h"

// The most built-in lessons looked for.
constexpr int kMaxLessons = 99;

// The folder the built-in lessons are read from: $WINGSIM_LESSON_DIR when
// set; else the installed one beside the program (PREFIX/share/wingsim/
// lessons for a program in PREFIX/bin or PREFIX/games); else the source
// tree's (a program run from its build); else the one of the configured
// prefix.
std::string LessonFolder();
// How to find the folder the program was started from: the host's
// function, called only when a lesson folder is looked for (finding it costs
// a system call that most runs need not make).
void SetProgramFolderFinder(const char* (*find)());
// Reads lesson `which`: a number names a built-in lesson, anything else a
// file.  False with the message in error.
bool LessonLoad(const char* which, Lesson& lesson, Error& error);

// The file that records the lessons passed:
// $XDG_STATE_HOME/wingsim/lessons-passed, with ~/.local/state when unset.
// Empty when neither that nor HOME is set.
std::string ProgressFile();
// Reads the record of the lessons passed, once: the first call that could
// not read it returns false with the reason (the record then counts as
// none passed); every later call is true.
bool ReadLessonsPassed(Error& error);
// Whether built-in lesson number was passed, by the record as read.
bool LessonPassed(int number);
// Records that the built-in lesson was passed.  False with what went
// wrong (the record could not be read, or written, or both: then two
// messages); never fatal.
bool RecordLessonPassed(int number, Error& error);

// The built-in lessons: 1 to the count are there.
int CountLessons();
