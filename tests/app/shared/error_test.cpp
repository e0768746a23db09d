#include "app/shared/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(Error, FailFormatsAndReturnsFalse) {
  Error error;
  error.number = EIO;
  EXPECT_FALSE(Fail(error, "%s:%d: bad value", "x.txt", 7));
  EXPECT_STREQ(error.text, "x.txt:7: bad value");
  EXPECT_EQ(error.number, 0);  // a later failure without errno forgets the old one
}

TEST(Error, FailErrnoAppendsTheSystemsText) {
  Error error;
  EXPECT_FALSE(FailErrno(error, ENOENT, "%s: cannot open input file", "a b"));
  EXPECT_EQ(std::string(error.text),
            std::string("a b: cannot open input file: ") + std::strerror(ENOENT));
  EXPECT_EQ(error.number, ENOENT);
  // The reason alone, for a caller that names the file itself.
  EXPECT_FALSE(FailErrno(error, EACCES));
  EXPECT_STREQ(error.text, std::strerror(EACCES));
  EXPECT_EQ(error.number, EACCES);
}

TEST(Error, LongMessagesAreCutToTheText) {
  const std::string path(2000, 'p');
  const struct { bool with_errno; } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    Error error;
    if (c.with_errno)
      FailErrno(error, EACCES, "%s: cannot write", path.c_str());
    else
      Fail(error, "%s: cannot write", path.c_str());
    EXPECT_EQ(std::string(error.text), path.substr(0, sizeof error.text - 1));
    EXPECT_EQ(error.number, c.with_errno ? EACCES : 0);
  }
}

TEST(Error, FailAlsoKeepsASecondMessageAfterTheFirst) {
  Error error;
  EXPECT_FALSE(FailAlso(error, "first %d", 1));  // no message yet: it is the first
  EXPECT_STREQ(error.text, "first 1");
  EXPECT_EQ(FurtherMessage(error), nullptr);
  FailErrno(error, ENOSPC, "error writing '%s'", "a.gif");
  EXPECT_FALSE(FailAlso(error, "cannot close '%s'", "a.gif"));
  EXPECT_EQ(std::string(error.text),
            std::string("error writing 'a.gif': ") + std::strerror(ENOSPC));
  ASSERT_NE(FurtherMessage(error), nullptr);
  EXPECT_STREQ(FurtherMessage(error), "cannot close 'a.gif'");
  EXPECT_EQ(error.number, ENOSPC);
  // A new failure starts afresh.
  Fail(error, "other");
  EXPECT_EQ(FurtherMessage(error), nullptr);
  // A first message that fills the text leaves no room for a second.
  const std::string path(2000, 'p');
  Fail(error, "%s", path.c_str());
  FailAlso(error, "second");
  EXPECT_EQ(FurtherMessage(error), nullptr);
}

}  // namespace
