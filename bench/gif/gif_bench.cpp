// What --gif costs a frame, in headless wingsim87 frames: a flight of
// scripted keys run headless without and with --gif, the GIF encoded on 1,
// 2, 4 and 8 threads (WINGSIM_GIF_THREADS).  A reference build's program
// named in WINGSIM_GIF_OTHER runs the same beside it.  Use
// --benchmark_enable_random_interleaving with repetitions, so the
// machine's load falls on every case alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "process/run_program.h"

namespace {

constexpr int kFrames = 3000;

// Full throttle, then a stick key every few frames, so the airplane flies
// about the sky and every frame changes a part of the picture.
std::string FlightKeys() {
  std::string keys = "0 x\n1 s\n";
  const char kSticks[] = "4682+5-2";
  unsigned seed = 12345;
  for (int frame = 5; frame < kFrames; frame += 7) {
    seed = seed * 1103515245u + 12345u;
    keys += std::to_string(frame) + " " + kSticks[(seed >> 16) % 8] + "\n";
  }
  return keys;
}

const std::string kAirplane =
    WriteTempFile("default.air", "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n");
const std::string kKeys = WriteTempFile("flight.keys", FlightKeys());
const std::string kGif = WriteTempFile("flight.gif", "");

void BM_Flight(benchmark::State& state, std::string program, int threads) {
  std::vector<std::string> args = {program,   "--headless", "--frames", std::to_string(kFrames),
                                   "--input", kKeys};
  if (threads >= 0) args.insert(args.end(), {"--gif", kGif});
  args.push_back(kAirplane);
  std::vector<std::string> env;
  if (threads > 0) env.push_back("WINGSIM_GIF_THREADS=" + std::to_string(threads));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunProgram(args, env)) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["seconds_per_frame"] =
      benchmark::Counter(static_cast<double>(kFrames) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Register(const std::string& name, const std::string& program, int threads) {
  benchmark::RegisterBenchmark(("BM_Flight/" + name).c_str(), BM_Flight, program, threads)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

// After the table: each GIF run's extra time a frame, in headless frames
// of the same program (medians when repeated).
class GifCostReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto counter = run.counters.find("seconds_per_frame");
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (counter != run.counters.end() && (median || run.run_type == Run::RT_Iteration))
        seconds[run.run_name.function_name] = counter->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, value] : seconds) {
      const std::string program = name.substr(0, name.find('/', name.find('/') + 1));
      const auto headless = seconds.find(program + "/headless");
      if (name.find("/gif") == std::string::npos || headless == seconds.end()) continue;
      std::printf("%-40s %6.1f headless frames a frame\n", name.c_str(),
                  (value - headless->second) / headless->second);
    }
  }

 private:
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> programs = {{"new", WINGSIM87_PROGRAM}};
  if (const char* other = std::getenv("WINGSIM_GIF_OTHER"); other != nullptr)
    programs.push_back({"other", other});
  for (const auto& [label, program] : programs) {
    Register(label + "/headless", program, -1);
    Register(label + "/gif", program, 0);
    if (label == "new") {
      for (int threads : {1, 2, 4, 8})
        Register(label + "/gif_threads_" + std::to_string(threads), program, threads);
    }
  }
  benchmark::Initialize(&argc, argv);
  GifCostReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& path : {kAirplane, kKeys, kGif}) std::remove(path.c_str());
  return 0;
}
