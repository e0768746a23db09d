#include "sim/setup/airplane_text.h"

namespace {

bool NoFile(const char*) { return false; }
bool NoLine(char*, int) { return false; }
void NothingToClose() {}

const AirplaneText kNoFiles = {NoFile, NoLine, NothingToClose};
const AirplaneText* source = &kNoFiles;

}  // namespace

void SetAirplaneText(const AirplaneText* text) { source = text != nullptr ? text : &kNoFiles; }

bool TextFileOpen(const char* name) { return source->open(name); }
bool TextFileReadLine(char* buffer, int size) { return source->read_line(buffer, size); }
void TextFileClose() { source->close(); }
