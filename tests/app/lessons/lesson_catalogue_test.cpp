#include "app/lessons/lesson_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shared/host_port.h"

namespace {

// The record's folder is made beforehand; the machine only has to say so.
int FoldersThere(const char*) { return 0; }

// A record of the lessons passed that is a folder can be neither read nor
// written: both are said, in that order, and the lesson still counts as
// passed for the rest of the run.  (The record is read once a process, so
// this is the only test here that reads it.)
TEST(LessonRecord, ARecordThatCanBeNeitherReadNorWrittenSaysBoth) {
  char folder[] = "/tmp/wingsim-record-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string record = std::string(folder) + "/wingsim/lessons-passed";
  ASSERT_EQ(mkdir((std::string(folder) + "/wingsim").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(record.c_str(), 0700), 0);
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const std::string kept = old_state != nullptr ? old_state : "";
  setenv("XDG_STATE_HOME", folder, 1);
  SystemPort with_folders = System();
  with_folders.make_directories = FoldersThere;
  SetSystemPort(&with_folders);

  Error error;
  EXPECT_FALSE(RecordLessonPassed(3, error));
  EXPECT_EQ(std::string(error.text), "cannot read " + record + ": " + std::strerror(EISDIR));
  ASSERT_NE(FurtherMessage(error), nullptr);
  EXPECT_EQ(std::string(FurtherMessage(error)),
            "cannot keep the lessons passed in " + record + ": " + std::strerror(EISDIR));
  EXPECT_TRUE(LessonPassed(3));
  // Read once: the next asking has nothing more to say.
  Error again;
  EXPECT_TRUE(ReadLessonsPassed(again));

  SetSystemPort(nullptr);
  if (old_state != nullptr) {
    setenv("XDG_STATE_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  rmdir(record.c_str());
  rmdir((std::string(folder) + "/wingsim").c_str());
  rmdir(folder);
}

}  // namespace
