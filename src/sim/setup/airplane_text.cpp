#include "sim/setup/airplane_text.h"

namespace {

bool NoFile(const char*) { return false; }
int NoLine(char*, int) { return 0; }
void NothingToClose() {}

const AirplaneText kNoFiles = {NoFile, NoLine, NothingToClose};
const AirplaneText* source = &kNoFiles;

}  // namespace

void SetAirplaneText(const AirplaneText* text) { source = text != nullptr ? text : &kNoFiles; }

bool TextFileOpen(const char* name) { return source->open(name); }
int TextFileReadLine(char* buffer, int size) { return source->read_line(buffer, size); }
void TextFileClose() { source->close(); }
