// The files named on the command line: checks made before anything is
// opened for writing, and files written whole or not at all.
#pragma once

#include <string>

#include "app/shared/error.h"
#include "app/shared/options.h"

// Reports and returns false when two of the files the run reads or writes
// (the airplane file, --input, --replay, --controls, --record, --trace,
// --screenshot, --gif, --status) are one file: the same file on disk, or the same
// name of a file that does not exist yet, however spelt; or when one is a
// picture --capture writes.  Devices such as /dev/null may be named more
// than once.
bool CheckDistinctFiles(const Options& options, Error& error);

// Reports and returns false when path can be no output file: a directory,
// or a name in a folder that does not exist.  Nothing is created or
// truncated.
bool CheckOutputPath(const char* path, Error& error);

// The file that an output named path replaces when it is written whole or
// not at all: path itself when it is a regular file or names nothing yet,
// the file a symbolic link points to when that is a regular file (the link
// stays).  Empty when path is anything else (a device, a FIFO, a link to
// one or to nothing): that is written in place, through the name.
std::string ReplacedFile(const char* path);

// A new file beside the one it replaces, created exclusively, so that the
// old file keeps what it held until the new one is complete.
struct Replacement {
  std::string target;     // the file renamed over; empty: write path in place
  std::string temporary;  // where the new file is written meanwhile
};
// Fills replacement for an output named path; hidden: the temporary name
// is ".NAME.partN" (else "NAME.partN").  False with the reason when no
// such file could be created.
bool CreateReplacement(const char* path, bool hidden, Replacement& replacement, Error& error);
// Renames the complete replacement over its target; false with the reason,
// and the replacement is removed.
bool PutReplacementInPlace(const Replacement& replacement, Error& error);
