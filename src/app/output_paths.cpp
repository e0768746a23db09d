/*
 * Checks the run's paths before any output is opened, and lets a file be written beside its target
 * and swapped in when complete. CreateReplacement yields the name to write to; the caller fills
 * that file and then hands it to PutReplacementInPlace. An empty name means there is nothing to
 * rename and path is written directly.
 */
#include "app/output_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/error_report.h"
#include "app/host_port.h"

namespace fs = std::filesystem;

namespace {

struct NamedFile {
  const char* what;
  const char* path;
};

// The same regular file, or the same name of a file that is not there yet.
bool SameFile(const char* a, const char* b) {
  std::error_code error;
  const fs::file_status status_a = fs::status(a, error);
  const fs::file_status status_b = fs::status(b, error);
  // With either file missing there is nothing on disk to compare, so only identical spelling
  // counts as the same file.
  if (!fs::exists(status_a) || !fs::exists(status_b)) return std::strcmp(a, b) == 0;
  if (!fs::is_regular_file(status_a) || !fs::is_regular_file(status_b)) return false;
  return fs::equivalent(a, b, error);
}

}  // namespace

bool CheckDistinctFiles(const Options& options) {
  const NamedFile files[] = {
      {"the airplane file", options.airplane_file},
      {"'--input'", options.input_file},
      {"'--controls'", options.controls_file},
      {"'--record'", options.record_file},
      {"'--trace'", options.trace_file},
      {"'--screenshot'", options.screenshot_file},
      {"'--gif'", options.gif_file},
      {"'--status'", options.status_file},
  };
  constexpr int kCount = sizeof files / sizeof files[0];
  for (int first = 0; first < kCount; ++first) {
    for (int second = first + 1; second < kCount; ++second) {
      // A null path is an option that was not given.
      if (files[first].path == nullptr || files[second].path == nullptr) continue;
      if (!SameFile(files[first].path, files[second].path)) continue;
      ReportError("%s and %s name the same file '%s'", files[first].what, files[second].what,
                  files[second].path);
      return false;
    }
  }
  return true;
}

namespace {

// 0 when path could be opened for writing now, else an errno value.
int WriteError(const char* path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return EISDIR;
  if (fs::exists(path, error)) return System().file_write_error(path);
  const fs::path folder = fs::path(path).parent_path();
  // A bare name such as "run.gif" has an empty parent path, which stands for the current folder.
  const std::string where = folder.empty() ? "." : folder.string();
  if (!fs::exists(where, error)) return ENOENT;
  if (!fs::is_directory(where, error)) return ENOTDIR;
  return System().directory_write_error(where.c_str());
}

}  // namespace

bool CheckOutputPath(const char* path) {
  const int error = WriteError(path);
  if (error == 0) return true;
  ReportError("cannot write '%s': %s", path, std::strerror(error));
  return false;
}

bool CreateReplacement(const char* path, std::string& replacement, std::string* error) {
  replacement.clear();
  std::error_code status_error;
  // symlink_status looks at the link itself, so a link counts as not regular here; renaming over
  // it would replace the link instead of its target. A path that does not exist yet goes on to get
  // a replacement.
  const fs::file_status status = fs::symlink_status(path, status_error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return true;
  // A hidden name beside the file; "x": only a file this run creates.
  const fs::path target(path);
  std::string hidden_name = ".";
  hidden_name += target.filename().string();
  const std::string stem = (target.parent_path() / hidden_name).string();
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = stem + ".part" + std::to_string(attempt);
    // For "out/a.gif" the first try is "out/.a.gif.part0". A name already taken gives EEXIST and
    // the next number is tried; any other error would recur, so it ends the loop.
    std::FILE* file = std::fopen(name.c_str(), "wbx");
    if (file != nullptr) {
      std::fclose(file);
      replacement = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  if (error != nullptr) *error = std::strerror(errno);
  return false;
}

// The replacement must be written and closed by now, and its name must not be empty. Both names
// lie in one folder, so the rename need not cross file systems.
bool PutReplacementInPlace(const std::string& replacement, const char* path, std::string* error) {
  if (std::rename(replacement.c_str(), path) == 0) return true;
  // The reason is taken before the cleanup, because std::remove may change errno.
  if (error != nullptr) *error = std::strerror(errno);
  std::remove(replacement.c_str());
  return false;
}
