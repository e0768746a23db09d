// Sin, Cos and Atan on the arguments the simulation feeds them (angles in
// [0, 2 pi), ratios of coordinates), and Sin on huge arguments, which take
// the exact reduction.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "numeric/trig.h"

namespace {

constexpr int kSamples = 1024;

uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double Unit(uint64_t& state) { return static_cast<double>(NextRandom(state) >> 11) * 0x1p-53; }

F64 Of(double d) { return F64::FromBits(std::bit_cast<uint64_t>(d)); }

std::vector<F64> Angles() {
  uint64_t state = 1;
  std::vector<F64> xs;
  for (int i = 0; i < kSamples; ++i) xs.push_back(Of(Unit(state) * 6.2831852));
  return xs;
}

std::vector<F64> Ratios() {
  uint64_t state = 2;
  std::vector<F64> xs;
  for (int i = 0; i < kSamples; ++i) {
    double y = static_cast<float>(Unit(state) * 200.0 - 100.0);
    double x = static_cast<float>(Unit(state) * 200.0 - 100.0);
    xs.push_back(Of(y / x));
  }
  return xs;
}

std::vector<F64> HugeArguments() {
  uint64_t state = 3;
  std::vector<F64> xs;
  for (int i = 0; i < kSamples; ++i) xs.push_back(Of((1.0 + Unit(state)) * 0x1p900));
  return xs;
}

template <F64 (*Function)(F64)>
void Run(benchmark::State& state, const std::vector<F64>& xs) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Function(xs[i]));
    i = (i + 1) % xs.size();
  }
}

// Sin and Cos of the same argument at once, as the view does.
F64 SinPlusCos(F64 x) {
  F64 s, c;
  SinCos(x, s, c);
  return s + c;
}

void BM_SinOfAngle(benchmark::State& state) { Run<Sin>(state, Angles()); }
void BM_SinCosOfAngle(benchmark::State& state) { Run<SinPlusCos>(state, Angles()); }
void BM_CosOfAngle(benchmark::State& state) { Run<Cos>(state, Angles()); }
void BM_AtanOfRatio(benchmark::State& state) { Run<Atan>(state, Ratios()); }
void BM_SinOfHugeArgument(benchmark::State& state) { Run<Sin>(state, HugeArguments()); }

BENCHMARK(BM_SinOfAngle);
BENCHMARK(BM_SinCosOfAngle);
BENCHMARK(BM_CosOfAngle);
BENCHMARK(BM_AtanOfRatio);
BENCHMARK(BM_SinOfHugeArgument);

}  // namespace
