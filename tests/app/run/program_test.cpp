/*
 * Checks which display a run gets from the list its program offers. Normally that is the first
 * entry; with the headless option it is the entry named "headless", and null if the list has none.
 * The ports are told apart by address, so their functions do nothing and are not what is tested.
 */
#include "app/run/program.h"

#include <gtest/gtest.h>

namespace {

void NoEvents() {}
void NoEventsToWait(int) {}
bool NeverClosed() { return false; }

const DisplayPort kScreen = {nullptr,     true,    NoEvents, NoEventsToWait,
                             NeverClosed, nullptr, nullptr};
const DisplayPort kNoScreen = {nullptr,     false,   NoEvents, NoEventsToWait,
                               NeverClosed, nullptr, nullptr};

TEST(ChooseDisplay, TheProgramsOwnUnlessHeadlessIsAskedForByName) {
  const NamedDisplay both[] = {{"window", &kScreen}, {"headless", &kNoScreen}};
  const NamedDisplay headless_only[] = {{"headless", &kNoScreen}};
  const NamedDisplay window_only[] = {{"window", &kScreen}};
  struct Case {
    const char* what;
    const NamedDisplay* displays;
    int count;
    bool headless;
    const DisplayPort* expected;
  } cases[] = {
      {"the first listed is the program's own", both, 2, false, &kScreen},
      {"--headless finds the one named so", both, 2, true, &kNoScreen},
      {"a program with only headless", headless_only, 1, false, &kNoScreen},
      {"--headless where there is none", window_only, 1, true, nullptr},
      {"no displays at all", nullptr, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    Options options;
    options.headless = c.headless;
    // The displays and their count are what varies between cases; the other ports are left null.
    const Hosts hosts = {nullptr, nullptr, nullptr, nullptr, c.displays, c.count, false};
    EXPECT_EQ(ChooseDisplay(options, hosts), c.expected) << c.what;
  }
}

}  // namespace
