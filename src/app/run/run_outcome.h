// How the run layer ended a run before the flight's own end.  The key
// router and the frame steps each keep what ended the run; the run turns it
// into the exit status in one place.
#pragma once

// Why the key input gave no key.
enum class KeyOutcome {
  kNone,          // it did not end
  kStopped,       // a closed window or a stop signal: as the quit key
  kOutputFailed,  // an output could not be opened (reported then)
  kNoKeysLeft,    // a headless wait with no input to come (told at the end)
  kNoIntroKey,    // the script has no key for the intro screen (told at the end)
  kScriptFault,   // a fault in the script (reported when found)
};

// Why the frame steps stopped the flight.
enum class FlightOutcome {
  kFlown,         // as asked: frames, quit, end line, stop request
  kScriptUsedUp,  // a headless script with nothing left to type (told at the end)
  kScriptFault,   // a fault found in the script during the flight
};
