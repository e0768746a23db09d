#include "app/input/text_lines.h"

#include <cerrno>
#include <cstring>

namespace {

// Large reads: a long script is read at the speed of the disk.
constexpr size_t kStreamBufferSize = 64 * 1024;

// Editors on some systems start a UTF-8 file with a byte-order mark: the
// first line reads as if it were not there.
void SkipByteOrderMark(const char*& begin, const char* end) {
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  constexpr size_t kMarkLength = sizeof kMark - 1;
  if (static_cast<size_t>(end - begin) >= kMarkLength &&
      std::memcmp(begin, kMark, kMarkLength) == 0)
    begin += kMarkLength;
}

}  // namespace

bool TextLines::Open(const char* path, const char* what, Error& error) {
  Close();
  file_ = std::fopen(path, "rb");
  if (file_ == nullptr) {
    FailErrno(error, errno, "%s: cannot open %s", path, what);
    return false;
  }
  return Start(path, what, error);
}

bool TextLines::OpenText(const char* name, const char* what, const char* text, size_t length,
                         Error& error) {
  Close();
  text_.assign(text, length);
  file_ = fmemopen(text_.data(), text_.size(), "r");
  if (file_ == nullptr) {
    FailErrno(error, errno, "%s: cannot read %s", name, what);
    return false;
  }
  return Start(name, what, error);
}

bool TextLines::Start(const char* name, const char* what, Error&) {
  name_ = name;
  what_ = what;
  line_number_ = 0;
  if (!line_) line_.reset(new char[kMaxTextLineLength]);
  if (!stream_buffer_) stream_buffer_.reset(new char[kStreamBufferSize]);
  std::setvbuf(file_, stream_buffer_.get(), _IOFBF, kStreamBufferSize);
  return true;
}

TextLine TextLines::Next(const char*& begin, const char*& end, Error& error) {
  if (file_ == nullptr) return TextLine::kEnd;
  // Local copies: the compiler cannot tell that a stored byte leaves the
  // stream and the buffer where they are.
  std::FILE* const file = file_;
  char* const line = line_.get();
  size_t length = 0;
  int c;
  while ((c = getc_unlocked(file)) != EOF && c != '\n') {
    if (length == kMaxTextLineLength) {
      Fail(error, "%s:%d: line too long (more than %zu bytes)", name_.c_str(), line_number_ + 1,
           kMaxTextLineLength);
      return TextLine::kError;
    }
    line[length++] = static_cast<char>(c);
  }
  if (c == EOF && std::ferror(file) != 0) {
    Fail(error, "%s: cannot read %s", name_.c_str(), what_.c_str());
    return TextLine::kError;
  }
  if (c == EOF && length == 0) return TextLine::kEnd;
  ++line_number_;
  begin = line_.get();
  end = begin + length;
  if (line_number_ == 1) SkipByteOrderMark(begin, end);
  return TextLine::kLine;
}

bool TextLines::Rewind() {
  if (file_ == nullptr || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  std::clearerr(file_);
  line_number_ = 0;
  return true;
}

void TextLines::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  text_.clear();
}
