// How long a program takes from its start to its end and how much memory
// it touches, for the runs that should cost no more than the program's own
// work: --version, and a headless run of one frame.  Beside them the same
// for a yardstick, a C++ program linked with only the libraries a headless
// run needs.  Other builds' programs (say a reference build's) are run side
// by side when named in WINGSIM_START_OTHER (paths separated by ':');
// --benchmark_enable_random_interleaving spreads the machine's load over
// all of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process/run_program.h"

namespace {

// The built-in airplane and the intro key, so no run stops to ask.
const std::string kAirplane =
    WriteTempFile("default.air", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n");
const std::string kIntroKey = WriteTempFile("intro.keys", "0 x\n");

// The peak resident memory of one run in megabytes, through the small
// static starter (the benchmark's own pages would count otherwise); 0 when
// it failed.
double PeakRssMegabytes(const std::vector<std::string>& args) {
  std::string command = "'" WINGSIM_PEAK_RSS "'";
  for (const std::string& a : args) command += " '" + a + "'";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return 0;
  long kilobytes = 0;
  if (std::fscanf(out, "%ld", &kilobytes) != 1) kilobytes = 0;
  return pclose(out) == 0 ? static_cast<double>(kilobytes) / 1024.0 : 0;
}

void BM_Start(benchmark::State& state, std::vector<std::string> args) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunProgram(args)) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["peak_rss_MB"] = PeakRssMegabytes(args);
}

void Register(const std::string& name, std::vector<std::string> args) {
  benchmark::RegisterBenchmark(("BM_Start/" + name).c_str(), BM_Start, std::move(args))
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

void RegisterProgram(const std::string& label, const std::string& program) {
  Register(label + "/version", {program, "--version"});
  Register(label + "/headless_1_frame",
           {program, "--headless", "--frames", "1", "--input", kIntroKey, kAirplane});
}

}  // namespace

int main(int argc, char** argv) {
  Register("yardstick", {WINGSIM_START_YARDSTICK});
  RegisterProgram("wingsim87", WINGSIM87_PROGRAM);
  RegisterProgram("wingsim", WINGSIM_PROGRAM);
  if (const char* others = std::getenv("WINGSIM_START_OTHER"); others != nullptr) {
    std::string list = others;
    int index = 0;
    for (size_t begin = 0; begin <= list.size();) {
      const size_t end = std::min(list.find(':', begin), list.size());
      if (end > begin)
        RegisterProgram("other" + std::to_string(index++), list.substr(begin, end - begin));
      begin = end + 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(kAirplane.c_str());
  std::remove(kIntroKey.c_str());
  return 0;
}
