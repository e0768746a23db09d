/*
 * Implements the test helpers on ports that live in memory. FreshStart resets the core and
 * installs the key, file and console ports, so it must run before the core reads a key or a file
 * through them. After that, QueueKeys feeds the queue that ReadKey drains, and RunFrame moves the
 * simulation on by one frame.
 */
#include "support/core_support.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>

#include "sim/control/frame_hooks.h"
#include "sim/control/init_flight.h"
#include "sim/control/key_input.h"
#include "sim/control/keyboard_controls.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/device/presenter.h"
#include "sim/display/update_screen.h"
#include "sim/flight/move_airplane.h"
#include "sim/setup/airplane_text.h"
#include "sim/setup/console_output.h"
#include "sim/setup/init_all.h"

namespace {

// The keyboard: what QueueKeys put in, and the end of input once it is
// used up.
std::deque<uint8_t> queued_keys;

bool KeyWaiting() { return !queued_keys.empty(); }

int ReadKey() {
  // Keys are 0 to 255, so -1 cannot be mistaken for one.
  if (queued_keys.empty()) return -1;
  const uint8_t key = queued_keys.front();
  queued_keys.pop_front();
  return key;
}

const KeyInput kQueuedKeys = {KeyWaiting, ReadKey};

// The airplane files, by name; one open at a time, read line by line.
std::map<std::string, std::string> airplane_files;
// Points at a text inside the map, whose entries stay in place when other files are added. It is
// null while no file is open.
const std::string* open_file = nullptr;
size_t read_offset = 0;

bool OpenFile(const char* name) {
  const auto file = airplane_files.find(name);
  if (file == airplane_files.end()) return false;
  open_file = &file->second;
  read_offset = 0;
  return true;
}

// As fgets: up to and including a line feed, at most size - 1 characters.
int ReadLine(char* buffer, int size) {
  // Returns 0 at the end of the text, with no file open, or when the buffer has no room for a
  // character and the terminator.
  if (open_file == nullptr || read_offset >= open_file->size() || size < 2) return 0;
  const size_t end = open_file->find('\n', read_offset);
  const size_t line_end = end == std::string::npos ? open_file->size() : end + 1;
  // A line too long for the buffer comes out in pieces: with size 255, 258 characters and a line
  // feed give 254, then 5.
  const size_t count = std::min(line_end - read_offset, static_cast<size_t>(size - 1));
  std::memcpy(buffer, open_file->data() + read_offset, count);
  buffer[count] = '\0';
  read_offset += count;
  return static_cast<int>(count);
}

void CloseFile() { open_file = nullptr; }

const AirplaneText kMemoryFiles = {OpenFile, ReadLine, CloseFile};

std::string console_text;

void KeepText(const char* text) { console_text += text; }

const ConsoleOutput kKeptConsole = {KeepText, KeepText};

}  // namespace

void SetAirplaneFile(const std::string& name, const std::string& text) {
  airplane_files[name] = text;
}

const std::string& ConsoleText() { return console_text; }

void FreshStart() {
  ResetState();
  ResetGraphics();
  queued_keys.clear();
  console_text.clear();
  // Only forgets the open file; the registered texts stay.
  CloseFile();
  SetKeyInput(&kQueuedKeys);
  SetAirplaneText(&kMemoryFiles);
  SetConsoleOutput(&kKeptConsole);
  SetFrameHooks(nullptr);
  SetPresenter(nullptr);
}

void StartDefaultFlight() {
  FreshStart();
  BuildWorld();
  // No airplane file is read here, so the backups are copied straight from the current values.
  fBBackup = fB;
  fGBackup = fG;
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  setbkcolor(LIGHTGRAY);
  cleardevice();
  InitFlight();
}

void QueueKeys(const std::string& keys) {
  // The cast keeps characters above 127 from turning into negative keys.
  for (char c : keys) queued_keys.push_back(static_cast<uint8_t>(c));
}

void RunFrame() {
  ReadKeyboardControls();
  MoveAirplane();
  UpdateScreen();
}
