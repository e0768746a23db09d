/*
 * Wraps a stdio stream so that its first error sticks: later writes and flushes are skipped, and
 * OutputFileClose reports that error. Opening or adopting comes first, as it installs the buffer
 * and clears the error.
 */
#include "app/output_file.h"

#include <cerrno>
#include <cstring>

#include "app/error_report.h"

namespace {

void NoteError(OutputFile& out) {
  // EIO stands in when a call failed without setting errno, since 0 means no error.
  if (out.error_number == 0) out.error_number = errno != 0 ? errno : EIO;
}

}  // namespace

bool OutputFileOpen(OutputFile& out, const char* name) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) {
    ReportError("cannot write '%s': %s", name, std::strerror(errno));
    return false;
  }
  OutputFileAdopt(out, file, name);
  return true;
}

void OutputFileAdopt(OutputFile& out, FILE* file, const char* name) {
  out.file = file;
  // Only the pointer is kept, so the text must last until the close that may print it.
  out.name = name;
  out.error_number = 0;
  std::setvbuf(out.file, out.buffer, _IOFBF, sizeof out.buffer);
}

bool OutputFileIsOpen(const OutputFile& out) { return out.file != nullptr; }

void OutputFileWrite(OutputFile& out, const void* data, size_t size) {
  if (out.file == nullptr || out.error_number != 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, out.file) != size) NoteError(out);
}

void OutputFileFlush(OutputFile& out) {
  if (out.file == nullptr || out.error_number != 0) return;
  errno = 0;
  if (std::fflush(out.file) != 0) NoteError(out);
}

bool OutputFileClose(OutputFile& out) {
  if (out.file == nullptr) return true;
  errno = 0;
  if (std::fflush(out.file) != 0 || std::ferror(out.file) != 0) NoteError(out);
  errno = 0;
  if (std::fclose(out.file) != 0) NoteError(out);
  // fclose ends the stream even when it fails, so the pointer is dropped either way.
  out.file = nullptr;
  if (out.error_number != 0) {
    ReportError("error writing '%s': %s", out.name, std::strerror(out.error_number));
    return false;
  }
  return true;
}
