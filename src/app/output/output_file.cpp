/*
 * Gathers small writes in a fixed buffer and passes them to an unbuffered stdio stream in larger
 * pieces, keeping the first error until the file closes. Bytes enter through OutputFileWrite, or
 * through OutputFileSpace followed by OutputFileCommit, and leave through Drain and Put. The file
 * must be opened or adopted first, since OutputFileSpace and OutputFileCommit do not test for a
 * stream.
 */
#include "app/output/output_file.h"

#include <cerrno>
#include <cstring>

namespace {

void NoteError(OutputFile& out) {
  if (out.error_number == 0) out.error_number = errno != 0 ? errno : EIO;
}

void Put(OutputFile& out, const void* data, size_t size) {
  if (out.error_number != 0 || size == 0) return;
  // Cleared so that an errno left by an earlier call is not taken for this failure; a failure that
  // sets none is noted as EIO.
  errno = 0;
  if (std::fwrite(data, 1, size, out.file) != size) NoteError(out);
}

// Once a write failed, later bytes are dropped: the file is reported
// short when it closes.
void Drain(OutputFile& out) {
  Put(out, out.buffer, out.used);
  out.used = 0;
}

}  // namespace

void OutputFileFlush(OutputFile& out) {
  if (out.file == nullptr) return;
  Drain(out);
  if (out.error_number == 0 && std::fflush(out.file) != 0) NoteError(out);
}

bool OutputFileOpen(OutputFile& out, const char* name, Error& error) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return FailErrno(error, errno, "cannot write '%s'", name);
  OutputFileAdopt(out, file, name);
  return true;
}

void OutputFileAdopt(OutputFile& out, FILE* file, const char* name) {
  out.file = file;
  out.name = name;
  out.error_number = 0;
  out.used = 0;
  std::setvbuf(out.file, nullptr, _IONBF, 0);
}

bool OutputFileIsOpen(const OutputFile& out) { return out.file != nullptr; }

void OutputFileWrite(OutputFile& out, const void* data, size_t size) {
  if (out.file == nullptr) return;
  if (size > kOutputBufferBytes - out.used) Drain(out);
  // A piece of 65536 bytes or more skips the buffer. Bytes that were waiting have just been
  // drained, so the file keeps the order of the calls.
  if (size >= kOutputBufferBytes) {
    Put(out, data, size);
    return;
  }
  std::memcpy(out.buffer + out.used, data, size);
  out.used += size;
}

char* OutputFileSpace(OutputFile& out, size_t size) {
  if (size > kOutputBufferBytes - out.used) Drain(out);
  return out.buffer + out.used;
}

void OutputFileCommit(OutputFile& out, size_t size) { out.used += size; }

bool OutputFileClose(OutputFile& out, Error& error) {
  if (out.file == nullptr) return true;
  Drain(out);
  errno = 0;
  if (std::ferror(out.file) != 0) NoteError(out);
  errno = 0;
  if (std::fclose(out.file) != 0) NoteError(out);
  out.file = nullptr;
  return out.error_number == 0 ||
         FailErrno(error, out.error_number, "error writing '%s'", out.name);
}
