/*
 * Compares and probes the paths of a run before they are written, and puts finished files in place
 * by renaming. CheckDistinctFiles tests each given path against the capture folder's names and
 * against the paths after it. CheckOutputPath turns the state of a path into an errno value. For a
 * file written whole or not at all, CreateReplacement asks ReplacedFile for the real target and
 * reserves a temporary name beside it; the caller fills that file, then calls
 * PutReplacementInPlace.
 */
#include "app/output/output_paths.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/shared/host_port.h"

namespace fs = std::filesystem;

namespace {

struct NamedFile {
  const char* what;
  const char* path;
};

// A name that is not there yet, made absolute with its folder resolved
// (links, "." and ".."), the name itself kept: "./o", "sub/../o" and the
// absolute path of o are one.
fs::path NormalName(const char* path) {
  std::error_code error;
  const fs::path name = fs::absolute(path, error);
  // Only the folder is resolved on disk; weakly_canonical accepts one whose last parts do not
  // exist yet. If it fails, the name is tidied as text alone.
  const fs::path folder = fs::weakly_canonical(name.parent_path(), error);
  return error ? name.lexically_normal() : folder / name.filename();
}

// The same regular file, or the same name of a file that is not there yet.
bool SameFile(const char* a, const char* b) {
  std::error_code error;
  const fs::file_status status_a = fs::status(a, error);
  const fs::file_status status_b = fs::status(b, error);
  // With neither file there, nothing on disk can be compared, so the names decide. With just one
  // there, they cannot be the same file.
  if (!fs::exists(status_a) && !fs::exists(status_b)) return NormalName(a) == NormalName(b);
  if (!fs::exists(status_a) || !fs::exists(status_b)) return false;
  if (!fs::is_regular_file(status_a) || !fs::is_regular_file(status_b)) return false;
  return fs::equivalent(a, b, error);
}

// "intro.png", or "frame-NNNNNN.png" as a frame's number is written: six
// digits at least, and no leading zero beyond six.
bool IsCaptureName(const std::string& name) {
  if (name == "intro.png") return true;
  const std::string prefix = "frame-", suffix = ".png";
  if (name.size() < prefix.size() + 6 + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  const std::string digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // "frame-000042.png" and "frame-1000000.png" pass, while "frame-0000042.png" fails for its
  // seventh digit with a leading zero. The limit of ten digits also keeps stoll from overflowing.
  if (digits.size() > 10 || (digits.size() > 6 && digits[0] == '0')) return false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  // Frame numbers are int32_t: 2147483647 is accepted, 2147483648 is not.
  return std::stoll(digits) <= INT32_MAX;
}

// True when the capture, writing into folder, writes the file at path.
bool CaptureWrites(const char* folder, const char* path) {
  const fs::path name(path);
  if (!IsCaptureName(name.filename().string())) return false;
  std::error_code error;
  // A bare "intro.png" has an empty parent path, which names no folder on disk, so "." takes its
  // place.
  const fs::path parent = name.parent_path().empty() ? fs::path(".") : name.parent_path();
  // The folders are compared on disk, so two spellings of one folder match. An error, such as a
  // folder that does not exist, gives false.
  return fs::equivalent(parent, folder, error);
}

}  // namespace

bool CheckDistinctFiles(const Options& options, Error& error) {
  const NamedFile files[] = {
      {"the airplane file", options.airplane_file}, {"'--input'", options.input_file},
      {"'--replay'", options.replay_file},          {"'--controls'", options.controls_file},
      {"'--record'", options.record_file},          {"'--trace'", options.trace_file},
      {"'--screenshot'", options.screenshot_file},  {"'--gif'", options.gif_file},
      {"'--status'", options.status_file},
  };
  constexpr int kCount = sizeof files / sizeof files[0];
  for (int first = 0; first < kCount; ++first) {
    if (files[first].path == nullptr) continue;
    if (options.capture_dir != nullptr && CaptureWrites(options.capture_dir, files[first].path))
      return Fail(error, "%s and '--capture' name the same file '%s'", files[first].what,
                  files[first].path);
    // Starting after first compares each pair once and no file with itself.
    for (int second = first + 1; second < kCount; ++second) {
      if (files[second].path == nullptr) continue;
      if (!SameFile(files[first].path, files[second].path)) continue;
      return Fail(error, "%s and %s name the same file '%s'", files[first].what, files[second].what,
                  files[second].path);
    }
  }
  return true;
}

namespace {

// 0 when path could be opened for writing now, else an errno value.
int WriteErrorNumber(const char* path) {
  std::error_code error;
  // The path itself is tested first; its folder matters only when the name does not exist yet,
  // because then an entry must be created there.
  if (fs::is_directory(path, error)) return EISDIR;
  if (fs::exists(path, error)) return System().file_write_error(path);
  const fs::path folder = fs::path(path).parent_path();
  const std::string where = folder.empty() ? "." : folder.string();
  if (!fs::exists(where, error)) return ENOENT;
  if (!fs::is_directory(where, error)) return ENOTDIR;
  return System().directory_write_error(where.c_str());
}

}  // namespace

bool CheckOutputPath(const char* path, Error& error) {
  const int number = WriteErrorNumber(path);
  return number == 0 || FailErrno(error, number, "cannot write '%s'", path);
}

std::string ReplacedFile(const char* path) {
  std::error_code error;
  // symlink_status describes the link itself, where status would follow it and hide that path is a
  // link.
  const fs::file_status own = fs::symlink_status(path, error);
  if (!fs::exists(own) || fs::is_regular_file(own)) return path;
  if (!fs::is_symlink(own)) return {};
  // canonical follows a chain of links to its end and fails when the end does not exist, so a link
  // to nothing gives an empty result.
  const fs::path target = fs::canonical(path, error);
  if (error || !fs::is_regular_file(fs::status(target, error))) return {};
  return target.string();
}

bool CreateReplacement(const char* path, bool hidden, Replacement& replacement, Error& error) {
  replacement = Replacement{};
  replacement.target = ReplacedFile(path);
  if (replacement.target.empty()) return true;
  const fs::path target(replacement.target);
  std::string name = hidden ? "." : "";
  name.append(target.filename().string());
  // The temporary file shares the target's folder, because a rename cannot cross file systems. For
  // "out/a.gif" with hidden set, the first name tried is "out/.a.gif.part0".
  const std::string stem = (target.parent_path() / name).string();
  // "x": only a file this run creates, never another run's or the user's.
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string part = stem + ".part" + std::to_string(attempt);
    errno = 0;
    std::FILE* file = std::fopen(part.c_str(), "wbx");
    if (file != nullptr) {
      // The empty file stays behind to hold the name until the caller writes to it.
      std::fclose(file);
      replacement.temporary = part;
      return true;
    }
    // Only a name already taken leads to the next number. After any other error the loop stops
    // with errno still holding the reason.
    if (errno != EEXIST) break;
  }
  return FailErrno(error, errno != 0 ? errno : EEXIST);
}

bool PutReplacementInPlace(const Replacement& replacement, Error& error) {
  if (std::rename(replacement.temporary.c_str(), replacement.target.c_str()) == 0) return true;
  // errno is read before remove, which may change it.
  FailErrno(error, errno);
  std::remove(replacement.temporary.c_str());
  return false;
}
