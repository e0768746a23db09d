#pragma once

// How reading the airplane file went.
enum class ParamsOutcome {
  kRead,             // the file was read (or the default airplane accepted)
  kDefaultDeclined,  // the file could not be opened and the user said no
  kNumberTooLarge,   // a line held a number beyond the largest double
};

struct ParamsResult {
  ParamsOutcome outcome = ParamsOutcome::kRead;
  const char* file = nullptr;  // with kNumberTooLarge: the file's name
  int line = 0;                // and the read it was found on (from 1)
};

// Reads fA .. fG from the airplane file; asks to fly the default airplane
// when the file cannot be opened.  Reports instead of ending: the caller
// decides what a failure means.
ParamsResult ReadParams(const char* name);
