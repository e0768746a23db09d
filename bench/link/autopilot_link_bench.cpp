// Frames per second through the autopilot link, beside the headless frame
// rate without a link, for both programs in one run: the minimal C++
// autopilot (the link's own cost) and the Python example autopilot.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "process/run_program.h"

extern char** environ;

namespace {

constexpr int kFrames = 20000;
const std::string kSourceDir = WINGSIM_SOURCE_DIR;
const std::string kMinimalAutopilot = WINGSIM_MINIMAL_AUTOPILOT;
const std::string kCircuit = kSourceDir + "/examples/autopilot/circuit.py";

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/wingsim-link-bench-" +
         std::to_string(getpid()) + "-" + name;
}

// The built-in airplane as a file, so no run stops to ask for it.
const std::string& AirplaneFile() {
  static const std::string path = [] {
    const std::string p = TempPath("default.air");
    std::ofstream(p) << "0.005\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n";
    return p;
  }();
  return path;
}

const std::string& IntroKeys() {
  static const std::string path = [] {
    const std::string p = TempPath("intro.keys");
    std::ofstream(p) << "0 x\n";
    return p;
  }();
  return path;
}

int CountLines(const std::string& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

void TimeRuns(benchmark::State& state, const std::vector<std::string>& args, int frames) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunProgram(args)) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frames_per_second"] = benchmark::Counter(
      static_cast<double>(frames) * state.iterations(), benchmark::Counter::kIsRate);
  // Shown with an SI prefix: 9.1u is 9.1 microseconds.
  state.counters["seconds_per_frame"] =
      benchmark::Counter(static_cast<double>(frames) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Headless(benchmark::State& state, const char* program) {
  TimeRuns(state,
           {program, "--headless", "--frames", std::to_string(kFrames), "--input", IntroKeys(),
            AirplaneFile()},
           kFrames);
}

// Pinned: the program and its autopilot on one CPU (the default); any:
// wherever the system puts them (--autopilot-cpu any).
std::vector<std::string> CpuArgs(const char* cpu) {
  return std::string(cpu) == "any" ? std::vector<std::string>{"--autopilot-cpu", "any"}
                                   : std::vector<std::string>{};
}

void BM_LinkMinimal(benchmark::State& state, const char* program, const char* cpu) {
  std::vector<std::string> args = {
      program,       "--headless",      "--frames",    std::to_string(kFrames),
      "--autopilot", kMinimalAutopilot, AirplaneFile()};
  for (const std::string& a : CpuArgs(cpu)) args.insert(args.end() - 1, a);
  TimeRuns(state, args, kFrames);
}

// command: the example as the autopilot's command line.
void BM_LinkCircuit(benchmark::State& state, const char* program, const char* cpu,
                    const std::string& command) {
  // The example ends by itself; its frame count is that of one traced run.
  static std::map<std::string, int> frames;
  const std::string key = std::string(program) + " " + command;
  if (frames.count(key) == 0) {
    const std::string trace = TempPath("circuit.jsonl");
    RunProgram({program, "--headless", "--autopilot", command, "--trace", trace, AirplaneFile()});
    frames[key] = CountLines(trace);
    std::remove(trace.c_str());
  }
  std::vector<std::string> args = {program, "--headless", "--autopilot", command, AirplaneFile()};
  for (const std::string& a : CpuArgs(cpu)) args.insert(args.end() - 1, a);
  TimeRuns(state, args, frames[key]);
}

// The start of an interpreter alone, through the shell as the program
// starts its autopilot: the part of a run of the example that is not its
// frames.
void BM_PythonStart(benchmark::State& state, const std::string& interpreter) {
  TimeRuns(state, {"/bin/sh", "-c", interpreter + " -c pass"}, 1);
}

// The Python example, started as a user starts it: by the python3 on the
// PATH, and by Debian's /usr/bin/python3 as well when that is another one
// (a PATH python3 may be a version manager's shim, whose own start can take
// longer than the whole flight).  WINGSIM_LINK_OTHER_CIRCUIT names another
// copy of the example, say a reference tree's, to fly beside it.
void RegisterCircuits() {
  std::vector<std::pair<std::string, std::string>> interpreters = {{"python3", "python3"}};
  const std::string debian = "/usr/bin/python3";
  std::string on_path;
  if (FILE* which = popen("command -v python3", "r"); which != nullptr) {
    char found[4096] = "";
    if (std::fgets(found, sizeof found, which) != nullptr) on_path = found;
    pclose(which);
    if (!on_path.empty() && on_path.back() == '\n') on_path.pop_back();
  }
  const bool debian_differs = access(debian.c_str(), X_OK) == 0 && on_path != debian;
  if (debian_differs) interpreters.push_back({"debian_python3", debian});
  std::vector<std::pair<std::string, std::string>> commands;
  const char* other = std::getenv("WINGSIM_LINK_OTHER_CIRCUIT");
  for (const auto& [label, interpreter] : interpreters) {
    benchmark::RegisterBenchmark(("BM_PythonStart/" + label).c_str(), BM_PythonStart, interpreter)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    commands.push_back({label, interpreter + " " + kCircuit});
    if (other != nullptr) commands.push_back({"other_" + label, interpreter + " " + other});
  }
  for (const char* program : {WINGSIM87_PROGRAM, WINGSIM_PROGRAM}) {
    const std::string name = std::string(program) == WINGSIM87_PROGRAM ? "wingsim87" : "wingsim";
    for (const char* cpu : {"own", "any"}) {
      for (const auto& [label, command] : commands) {
        const std::string title = "BM_LinkCircuit/" + name +
                                  (std::string(cpu) == "own" ? "_pinned/" : "_any_cpu/") + label;
        benchmark::RegisterBenchmark(title.c_str(), BM_LinkCircuit, program, cpu, command)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

// The floor under the link: the same minimal autopilot answering a line of
// a trace line's length, driven directly over two pipes, with no program
// around it.  Time per round trip.
void BM_PipeRoundTrip(benchmark::State& state) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) {
    state.SkipWithError("pipe");
    return;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, from_child[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&files, to_child[1]);
  posix_spawn_file_actions_addclose(&files, from_child[0]);
  char* argv[] = {const_cast<char*>(kMinimalAutopilot.c_str()), nullptr};
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  close(to_child[0]);
  close(from_child[1]);
  if (spawned != 0) {
    state.SkipWithError("spawn");
    return;
  }
  std::string line(800, 'x');
  line.back() = '\n';
  char reply[4096];
  for (auto _ : state) {
    if (write(to_child[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        read(from_child[0], reply, sizeof reply) <= 0) {
      state.SkipWithError("the autopilot did not answer");
      break;
    }
  }
  close(to_child[1]);
  close(from_child[0]);
  waitpid(pid, nullptr, 0);
}

}  // namespace

BENCHMARK(BM_PipeRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Headless, wingsim87, WINGSIM87_PROGRAM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LinkMinimal, wingsim87_pinned, WINGSIM87_PROGRAM, "own")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LinkMinimal, wingsim87_any_cpu, WINGSIM87_PROGRAM, "any")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Headless, wingsim, WINGSIM_PROGRAM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LinkMinimal, wingsim_pinned, WINGSIM_PROGRAM, "own")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LinkMinimal, wingsim_any_cpu, WINGSIM_PROGRAM, "any")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The console table, then the link's own cost per frame: the minimal
// autopilot's time per frame less the plain headless time, same run, beside
// the bare pipe round trip.
class LinkCostReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto counter = run.counters.find("seconds_per_frame");
      if (counter != run.counters.end()) us_per_frame[run.benchmark_name()] = 1e6 * counter->second;
      if (run.benchmark_name() == "BM_PipeRoundTrip")
        round_trip_us = run.GetAdjustedRealTime();  // in the benchmark's unit, microseconds
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* program : {"wingsim87", "wingsim"}) {
      const double headless = us_per_frame["BM_Headless/" + std::string(program) + "/manual_time"];
      for (const char* cpu : {"_pinned", "_any_cpu"}) {
        const std::string name = std::string(program) + cpu;
        const double minimal = us_per_frame["BM_LinkMinimal/" + name + "/manual_time"];
        if (headless > 0 && minimal > 0)
          std::printf(
              "%-18s link cost per frame: %.2f us (headless %.2f us, linked %.2f us; the bare "
              "pipe round trip %.2f us)\n",
              name.c_str(), minimal - headless, headless, minimal, round_trip_us);
      }
    }
  }

 private:
  std::map<std::string, double> us_per_frame;
  double round_trip_us = 0;
};

int main(int argc, char** argv) {
  RegisterCircuits();
  benchmark::Initialize(&argc, argv);
  LinkCostReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(AirplaneFile().c_str());
  std::remove(IntroKeys().c_str());
  return 0;
}
