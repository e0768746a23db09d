// Long runs of random keys with every kind of airplane: no crash, no
// sanitizer report, the attitude frame always finite, memory flat.  The
// number of frames per airplane is WINGSIM_SOAK_FRAMES (default 20000).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

#include "airplanes.h"
#include "sim/control/init_flight.h"
#include "sim/control/state.h"
#include "sim/display/device/graphics.h"
#include "sim/display/intro_screen.h"
#include "sim/setup/init_all.h"
#include "support/test_support.h"

namespace {

int64_t FramesPerAirplane() {
  const char* text = std::getenv("WINGSIM_SOAK_FRAMES");
  return text != nullptr ? std::atoll(text) : 20000;
}

// Code and stack pages that are first used late in a run (a crash, a rare
// key) still add to the peak; a heap that grows by a few bytes a frame
// exceeds this within a long run.
constexpr long kResidentSlackKb = 512;

long PeakResidentKb() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The keys a user can press, and sometimes any byte at all.
class RandomKeys {
 public:
  uint8_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    const auto r = static_cast<uint32_t>(state_ >> 33);
    static const char kKeys[] = "4444666688882222555aaazzzsx+-i";
    if (r % 97 == 0) return static_cast<uint8_t>(r >> 8);  // any byte; q and i too
    return static_cast<uint8_t>(kKeys[(r >> 8) % (sizeof kKeys - 1)]);
  }
  bool Pressed() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return (state_ >> 60) < 5;
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

bool Finite(F32 value) { return std::isfinite(std::bit_cast<float>(value.ToBits())); }

std::string WriteAirplaneFile(const char* text) {
  char path[] = "/tmp/wingsim-soak-airplane-XXXXXX";
  const int fd = mkstemp(path);
  const std::string contents = text;
  EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
  close(fd);
  return path;
}

// Start-up as the program does it, with the file's airplane.
void StartWith(const char* text) {
  FreshStart();
  const std::string path = WriteAirplaneFile(text);
  InitAll(path.c_str());
  unlink(path.c_str());
  QueueKeys(" ");
  ShowIntroScreen();
  InitFlight();
}

class Soak : public testing::TestWithParam<AirplaneCase> {};

TEST_P(Soak, RandomKeysKeepTheAttitudeFiniteAndMemoryFlat) {
  const int64_t frames = FramesPerAirplane();
  StartWith(GetParam().text);
  RandomKeys keys;
  const int64_t warm_up = frames / 10;
  long peak_after_warm_up = 0;
  for (int64_t frame = 0; frame < frames; ++frame) {
    if (keys.Pressed()) {
      const uint8_t key = keys.Next();
      QueueKeys(std::string(1, key == 'q' ? 'i' : static_cast<char>(key)));
    }
    RunFrame();
    bQuit = 0;  // the quit key is not what this run is about
    for (const Vector3& axis : aFlyer) {
      ASSERT_TRUE(Finite(axis.x) && Finite(axis.y) && Finite(axis.z)) << "frame " << frame;
    }
    if (frame == warm_up) peak_after_warm_up = PeakResidentKb();
  }
  EXPECT_LE(PeakResidentKb(), peak_after_warm_up + kResidentSlackKb)
      << "memory grew during the frames";
}

INSTANTIATE_TEST_SUITE_P(Airplanes, Soak, testing::ValuesIn(kAirplanes),
                         [](const testing::TestParamInfo<AirplaneCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
