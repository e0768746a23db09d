/*
 * Turns the command line into Options and holds the usage text. ParseOptions walks the arguments
 * once, looks each option up in kOptions, and lets the entry's kind decide whether a value follows
 * and how StoreValue checks it. The checks for options that exclude each other run after the walk,
 * when the whole command line is known, so the order of the options does not matter to them. A
 * failure leaves its message in error and ends the parsing at once; nothing is printed here except
 * by PrintUsage.
 */
#include "app/shared/options.h"

#include <cstdio>
#include <cstring>

#include "numeric/text_chars.h"

namespace {

// The kind selects the check in StoreValue; kNone marks a flag, which ParseOptions handles itself
// and which refuses a value.
enum class ValueKind { kNone, kPath, kFrames, kFps, kCommand, kLesson, kCpu };

// One accepted spelling. A short form such as -h is an entry of its own, so code that acts on the
// option has to test both names.
struct OptionSpec {
  const char* name;
  ValueKind kind;
};

// One option a line, so an added option is a line of its own.
// clang-format off
constexpr OptionSpec kOptions[] = {
    {"--headless", ValueKind::kNone},
    {"--frames", ValueKind::kFrames},
    {"--fps", ValueKind::kFps},
    {"--input", ValueKind::kPath},
    {"--replay", ValueKind::kPath},
    {"--record", ValueKind::kPath},
    {"--trace", ValueKind::kPath},
    {"--screenshot", ValueKind::kPath},
    {"--capture", ValueKind::kPath},
    {"--gif", ValueKind::kPath},
    {"--help", ValueKind::kNone},
    {"-h", ValueKind::kNone},
    {"--version", ValueKind::kNone},
    {"-V", ValueKind::kNone},
    {"--controllers", ValueKind::kNone},
    {"--controls", ValueKind::kPath},
    {"--list-controllers", ValueKind::kNone},
    {"--autopilot", ValueKind::kCommand},
    {"--autopilot-cpu", ValueKind::kCpu},
    {"--status", ValueKind::kPath},
    {"--no-status", ValueKind::kNone},
    {"--auto-zoom", ValueKind::kNone},
    {"--lessons", ValueKind::kNone},
    {"--lesson", ValueKind::kLesson},
    {"--instructor", ValueKind::kCommand},
};
// clang-format on

const OptionSpec* FindOption(const char* name, size_t length) {
  // The name comes with a length because it may run on into a value: for "--fps=60" the length is
  // 5 and the "=60" stays out of the comparison.
  for (const OptionSpec& option : kOptions) {
    if (SameWord(name, name + length, option.name)) return &option;
  }
  return nullptr;
}

// Takes option->name, a spelling from the table and not the raw argument, so plain string
// comparison is enough.
bool IsOneOf(const char* name, const char* long_name, const char* short_name) {
  return std::strcmp(name, long_name) == 0 || std::strcmp(name, short_name) == 0;
}

// A plain decimal number from low to high, digits only (no sign, no
// blanks, no exponent).
bool ParseWholeNumber(const char* text, int64_t low, int64_t high, int64_t& value) {
  // Without this test an empty text would skip the loop and pass as 0 where low is 0, as it is for
  // --fps.
  if (*text == '\0') return false;
  int64_t result = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    result = result * 10 + (*c - '0');
    // Tested after each digit, so result is at most high before the next multiplication and cannot
    // overflow 64 bits with the limits used here. For --frames 99999999999 the tenth digit makes
    // 9999999999, above 2147483647, and the eleventh is never read.
    if (result > high) return false;
  }
  // The lower limit can be judged only once the digits are used up, since a number's first digits
  // may be below it while the whole is not. Leading zeros are accepted: "007" is 7.
  if (result < low) return false;
  // Written on success alone; a refused text leaves the caller's value as it was.
  value = result;
  return true;
}

// Checks one value by its option's kind and stores it, or fails with a message that names the
// option. An option given twice overwrites its earlier value, so the last one counts.
bool StoreValue(const OptionSpec& option, const char* value, Options& options, Error& error) {
  int64_t number = 0;
  switch (option.kind) {
    case ValueKind::kFrames:
      // The upper limit is also what makes the cast to int32_t below lossless. 0 is refused here,
      // while --fps accepts it.
      if (!ParseWholeNumber(value, 1, INT32_MAX, number)) {
        Fail(error, "option '--frames' needs a whole number from 1 to %d, not '%s'", INT32_MAX,
             value);
        return false;
      }
      options.frames = static_cast<int32_t>(number);
      return true;
    case ValueKind::kFps:
      if (!ParseWholeNumber(value, 0, kMaxFps, number)) {
        Fail(error, "option '--fps' needs a whole number from 0 to %d, not '%s'", kMaxFps, value);
        return false;
      }
      options.fps = static_cast<int>(number);
      return true;
    case ValueKind::kPath:
      // Reached with an empty text by "--trace=" or by an empty quoted argument. Whether the file
      // exists or can be opened is not looked at here.
      if (*value == '\0') {
        Fail(error, "option '%s' needs a file name, not an empty text", option.name);
        return false;
      }
      // The kind is shared by several options, so the name picks the field. A new path option
      // needs a line here as well as its entry in kOptions; without it the value would be accepted
      // and then lost.
      if (std::strcmp(option.name, "--input") == 0) options.input_file = value;
      if (std::strcmp(option.name, "--replay") == 0) options.replay_file = value;
      if (std::strcmp(option.name, "--record") == 0) options.record_file = value;
      if (std::strcmp(option.name, "--trace") == 0) options.trace_file = value;
      if (std::strcmp(option.name, "--screenshot") == 0) options.screenshot_file = value;
      if (std::strcmp(option.name, "--capture") == 0) options.capture_dir = value;
      if (std::strcmp(option.name, "--gif") == 0) options.gif_file = value;
      if (std::strcmp(option.name, "--controls") == 0) options.controls_file = value;
      if (std::strcmp(option.name, "--status") == 0) options.status_file = value;
      return true;
    case ValueKind::kCommand:
      if (*value == '\0') {
        Fail(error, "option '%s' needs a command, not an empty text", option.name);
        return false;
      }
      // As with the paths, the name picks the field, and a new command option needs its own line.
      if (std::strcmp(option.name, "--autopilot") == 0) options.autopilot = value;
      if (std::strcmp(option.name, "--instructor") == 0) options.instructor = value;
      return true;
    case ValueKind::kCpu:
      // Both words are checked first, so the assignment below can test for "any" alone and "own"
      // gives false. "own" after an earlier "any" therefore sets it back.
      if (std::strcmp(value, "own") != 0 && std::strcmp(value, "any") != 0) {
        Fail(error, "option '--autopilot-cpu' needs 'own' or 'any', not '%s'", value);
        return false;
      }
      options.autopilot_any_cpu = std::strcmp(value, "any") == 0;
      return true;
    case ValueKind::kLesson:
      if (*value == '\0') {
        Fail(error,
             "option '--lesson' needs a lesson's number or a lesson file, not an empty "
             "text");
        return false;
      }
      options.lesson = value;
      return true;
    // ParseOptions handles flags before it calls this function; the case keeps the switch complete
    // over ValueKind.
    case ValueKind::kNone:
      break;
  }
  return true;
}

// A replay flies its file's keys in the window while the live keys steer
// it: it has no other keys to take, nor any to record.
bool CheckReplay(const Options& options, Error& error) {
  if (options.replay_file == nullptr) return true;
  // The first match in this order is the one named, whatever the order on the command line: with
  // both --input and --headless given, the message names --headless.
  const char* other = options.headless                 ? "--headless"
                      : options.input_file != nullptr  ? "--input"
                      : options.record_file != nullptr ? "--record"
                      : options.autopilot != nullptr   ? "--autopilot"
                      : options.auto_zoom              ? "--auto-zoom"
                      : options.lesson != nullptr      ? "--lesson"
                      : options.instructor != nullptr  ? "--instructor"
                                                       : nullptr;
  if (other == nullptr) return true;
  Fail(error, "option '--replay' cannot be used with '%s'", other);
  return false;
}

// The instructor is an autopilot that hands over and takes back: it flies
// alone, and not in a lesson, which has an instructor's flight of its own.
bool CheckInstructor(const Options& options, Error& error) {
  // The pair --replay and --instructor is not tested here, because CheckReplay has already refused
  // it.
  if (options.instructor == nullptr) return true;
  const char* other = options.autopilot != nullptr ? "--autopilot"
                      : options.lesson != nullptr  ? "--lesson"
                                                   : nullptr;
  if (other == nullptr) return true;
  Fail(error, "option '--instructor' cannot be used with '%s'", other);
  return false;
}

}  // namespace

// Starts at 1, as argv[0] is the program's own name. Fields whose options are not given keep what
// the caller put in them, so options should arrive holding its defaults.
ParseOutcome ParseOptions(int argc, char** argv, Options& options, Error& error) {
  bool options_ended = false;
  for (int index = 1; index < argc; ++index) {
    const char* argument = argv[index];
    // A lone "-" has no second character and counts as a file name. After "--" a name that starts
    // with a dash, such as "-plane", is taken as a file too.
    const bool is_option = !options_ended && argument[0] == '-' && argument[1] != '\0';
    if (!is_option) {
      // The first plain argument is the one kept.
      if (options.airplane_file == nullptr) options.airplane_file = argument;
      continue;
    }
    // Has to come before the lookup, as "--" is not in kOptions and would be reported as unknown.
    if (std::strcmp(argument, "--") == 0) {
      options_ended = true;
      continue;
    }
    // Splits at the first '=', so the value may contain more of them: "--autopilot=fly --gain=2"
    // gives the name "--autopilot", 11 characters long, and the value "fly --gain=2".
    const char* equals = std::strchr(argument, '=');
    const size_t name_length =
        equals ? static_cast<size_t>(equals - argument) : std::strlen(argument);
    const OptionSpec* option = FindOption(argument, name_length);
    if (option == nullptr) {
      // The precision prints the name without its value, and printf expects that precision as an
      // int.
      Fail(error, "unknown option '%.*s'", static_cast<int>(name_length), argument);
      return ParseOutcome::kError;
    }
    if (option->kind == ValueKind::kNone) {
      if (equals != nullptr) {
        Fail(error, "option '%s' takes no value", option->name);
        return ParseOutcome::kError;
      }
      // Help and version end the parsing here: what follows them is not looked at and the checks
      // for excluded pairs do not run. "--help --bogus" shows the help, while "--bogus --help" is
      // an error.
      if (IsOneOf(option->name, "--help", "-h")) {
        options.help = true;
        return ParseOutcome::kHelp;
      }
      if (IsOneOf(option->name, "--version", "-V")) {
        options.version = true;
        return ParseOutcome::kVersion;
      }
      if (std::strcmp(option->name, "--controllers") == 0) {
        options.controllers = true;
      } else if (std::strcmp(option->name, "--list-controllers") == 0) {
        options.list_controllers = true;
      } else if (std::strcmp(option->name, "--no-status") == 0) {
        options.no_status = true;
      } else if (std::strcmp(option->name, "--auto-zoom") == 0) {
        options.auto_zoom = true;
      } else if (std::strcmp(option->name, "--lessons") == 0) {
        options.list_lessons = true;
      } else {
        // --headless is the flag left when the tests above have failed. A new flag needs its own
        // branch before this one, or it would switch headless on.
        options.headless = true;
      }
      continue;
    }
    const char* value = nullptr;
    if (equals != nullptr) {
      value = equals + 1;
    } else if (index + 1 < argc) {
      // Takes the next argument whatever it looks like and steps past it, so "--trace --headless"
      // names a trace file "--headless" and does not set the flag.
      value = argv[++index];
    } else {
      Fail(error, "option '%s' needs a value", option->name);
      return ParseOutcome::kError;
    }
    if (!StoreValue(*option, value, options, error)) return ParseOutcome::kError;
  }
  // CheckReplay runs first, so its message is the one given when both checks would fail.
  if (!CheckReplay(options, error) || !CheckInstructor(options, error)) return ParseOutcome::kError;
  return ParseOutcome::kRun;
}

void PrintUsage(const char* program) {
  // The text is a printf format with program as its one argument, so a literal percent sign must
  // be doubled: "%%a" prints as "%a". Backslashes are doubled for the C++ string, so four in the
  // source print as two.
  std::printf(
      "Usage: %s [OPTIONS] [AIRPLANE_FILE]\n"
      "Fly a radio-controlled model airplane, seen from the pilot's spot on the ground.\n"
      "AIRPLANE_FILE holds the airplane's seven parameters; without it (or when it\n"
      "cannot be read) the program offers the built-in airplane.\n"
      "\n"
      "Options:\n"
      "  --headless          no window: the pictures stay in memory (tests, scripts)\n"
      "  --frames N          end after N frames, as the quit key does (N >= 1)\n"
      "  --fps N             window frame rate, frames per second (default 30;\n"
      "                      0: as fast as possible; headless runs are never paced)\n"
      "  --input FILE        keys to type, as lines 'FRAME KEYS' (see below)\n"
      "  --replay FILE       play FILE (a recording or an input file) in the window;\n"
      "                      the keys then steer the replay: Space pause, '.' one\n"
      "                      frame, '[' ']' speed, Left Right 5 s, Home start over\n"
      "  --record FILE       write every key read and every device move, in the\n"
      "                      --input format\n"
      "  --trace FILE        write the simulation state after every frame, one JSON\n"
      "                      object per line\n"
      "  --screenshot FILE   write the picture shown at the end as PNG\n"
      "  --capture DIR       write intro.png and frame-NNNNNN.png for every frame into\n"
      "                      DIR (which must exist)\n"
      "  --gif FILE          write every frame as shown into FILE, an animated GIF\n"
      "                      timed at --fps (30 when 0)\n"
      "  --controllers       read joysticks and game controllers also when headless\n"
      "                      (the window always reads them)\n"
      "  --controls FILE     map device axes to the controls as FILE says (implies\n"
      "                      --controllers); see below\n"
      "  --list-controllers  list the devices found, their axes and mappings, and end\n"
      "  --autopilot CMD     fly under the control of the shell command CMD: it reads\n"
      "                      a hello line and one trace line per frame on its standard\n"
      "                      input, and writes one command line per frame (see the\n"
      "                      README, 'Flying from your own program')\n"
      "  --autopilot-cpu own|any\n"
      "                      headless, the program and its autopilot share the CPU\n"
      "                      the program starts on (own, the default: they take\n"
      "                      turns, and a turn is handed over faster on one CPU) or\n"
      "                      run on any CPU (any)\n"
      "  --status FILE       write the status line (state, height, airspeed,\n"
      "                      throttle, distance) after every frame into FILE\n"
      "  --no-status         no status strip below the picture in the window\n"
      "  --auto-zoom         type the zoom keys + and - to keep the airplane between\n"
      "                      16 and 48 pixels large (F2 toggles it in the window)\n"
      "  --lessons           list the lessons, what each asks and which you passed\n"
      "  --lesson N|FILE     fly lesson N (or the lesson in FILE): it is judged as you\n"
      "                      fly and its verdict written on standard output\n"
      "  --instructor CMD    an autopilot flies as your instructor; Tab hands the\n"
      "                      controls to you and back (see the README)\n"
      "  -h, --help          show this help and end\n"
      "  -V, --version       show the version and end\n"
      "Options take their value as '--opt VALUE' or '--opt=VALUE'; '--' ends the options.\n"
      "\n"
      "Input files: FRAME is a frame number (0 = the first frame; its keys are\n"
      "already waiting on the intro screen, and headless there must be one), one\n"
      "space, then the keys, one character each; '\\\\' is a backslash and '\\xHH'\n"
      "any byte ('\\x00H' is the Up key).  The keyboard queue holds 15 keys; a line\n"
      "whose keys do not fit says so on standard error.  Lines starting with '#' and\n"
      "empty lines are skipped; frames must not decrease; a line is at most 1 MiB.\n"
      "A line 'FRAME:CONTROL VALUE' sets aileron, elevator or throttle to VALUE (a\n"
      "hexadecimal float as %%a writes it, or a decimal) after that frame's keyboard\n"
      "read, as a device does; --record writes device moves so.  A line 'FRAME:end'\n"
      "ends the run after that frame, as --frames does; --record ends with one when\n"
      "the run did not end with the quit key.  A headless run without --frames whose\n"
      "script runs out while the flight goes on ends there with status 1.\n"
      "\n"
      "Controls files: one line per control, 'CONTROL axis AXIS [invert]\n"
      "[deadzone D] [expo E] [rate R]'; AXIS is a joystick axis number or a\n"
      "controller axis (leftx lefty rightx righty lefttrigger righttrigger).\n"
      "\n"
      "Keys in flight: 4 6 aileron, 8 2 elevator, 5 centre aileron, a z throttle up\n"
      "and down, s full throttle, x throttle off, + - zoom, i reset, q quit.\n"
      "Enter skips a lesson's instructor's flight to where you take over; Tab\n"
      "takes the controls from --instructor and hands them back.\n"
      "F11 or Alt+Enter switches the window to full screen and back; F2 switches\n"
      "auto-zoom on and off (in the window and the page).\n"
      "\n"
      "Exit status: 0 on a normal end (quit key, --frames, an end line, closing the\n"
      "window, Ctrl+C); 1 when the graphics, the display or an output file failed,\n"
      "the airplane file could not be flown (the default declined, a number too\n"
      "large), a headless script ran out, or the autopilot ended without quit or\n"
      "stopped reading; 2 for a bad command line, input script, controls file or\n"
      "autopilot command, or two options naming the same file; 128+N when ended by\n"
      "signal N (SIGTERM, SIGHUP).\n",
      program);
}

const char* ProgramKind() {
  // Used as a value and not with #ifdef, so the build must define WINGSIM_SOFT_FLOAT in both
  // cases, as 0 for hardware floating point.
  return WINGSIM_SOFT_FLOAT ? "software floating point" : "hardware floating point";
}
