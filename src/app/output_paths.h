// The files named on the command line: checks made before anything is
// opened for writing, and files written whole or not at all.
#pragma once

#include <string>

#include "app/options.h"

// Reports and returns false when two of the files the run reads or writes
// (the airplane file, --input, --controls, --record, --trace, --screenshot,
// --gif, --status) are one file: the same file on disk, or the same name of a file
// that does not exist yet.  Devices such as /dev/null may be named more than once.
bool CheckDistinctFiles(const Options& options);

// Reports and returns false when path can be no output file: a directory,
// or a name in a folder that does not exist.  Nothing is created or
// truncated.
bool CheckOutputPath(const char* path);

// Where a file that replaces path is written until it is complete: a new
// file in the same folder, created here, so that path keeps what it held
// until the new file is renamed over it.  replacement stays empty when path
// is no regular file (a device, a pipe, a symbolic link): that is written
// in place.  False with the reason when no such file could be created.
bool CreateReplacement(const char* path, std::string& replacement, std::string* error);
// Renames the complete replacement over path; false with the reason.
bool PutReplacementInPlace(const std::string& replacement, const char* path, std::string* error);
