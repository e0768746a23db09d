#include "app/output/recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/input/input_script.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// A frame can read more keys than one recorded line holds (a line is
// gathered in 4096 bytes): it is written as several lines of the same
// frame, which replay to the same keys in the same order.
TEST(Recorder, AFrameWhoseKeysPassOneLineReplaysToTheSameKeys) {
  const std::string path = "/tmp/wingsim-recorder-test-" + std::to_string(getpid()) + ".txt";
  std::string keys;
  for (int k = 0; k < 3000; ++k)
    keys += static_cast<char>(k % 3 == 0 ? '\\' : (k % 2 ? 0x01 : 'a'));
  Error error;
  ASSERT_TRUE(RecorderOpen(path.c_str(), error)) << error.text;
  for (char key : keys) RecorderKey(7, static_cast<uint8_t>(key));
  RecorderKey(8, 'q');
  ASSERT_TRUE(RecorderClose(error)) << error.text;
  const std::string text = ReadAll(path);
  EXPECT_GT(text.size(), 4096u);

  ASSERT_TRUE(InputScriptParse(path.c_str(), text.data(), text.size(), error)) << error.text;
  // Each line fits, starts with the frame, and the lines' keys in order
  // are the keys read.
  std::string expected;
  for (char key : keys) {
    char escaped[5];
    expected.append(escaped, FormatScriptKey(static_cast<uint8_t>(key), escaped));
  }
  std::string recorded;
  size_t start = 0, lines = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    EXPECT_LT(line.size(), 4096u);
    if (line.rfind("7 ", 0) == 0) {
      recorded += line.substr(2);
      ++lines;
    } else {
      EXPECT_EQ(line, "8 q");
    }
    start = end + 1;
  }
  EXPECT_GT(lines, 1u);
  EXPECT_EQ(recorded, expected);
  InputScriptClose();
  std::remove(path.c_str());
}

}  // namespace
