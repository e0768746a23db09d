// Reading decimal numbers: typical parameter lines, the slow exact cases
// (many digits, far exponents) and the hardest halfway cases.
#include <benchmark/benchmark.h>

#include <string>

#include "numeric/decimal.h"

namespace {

void ScanText(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    const DecimalScan scan = ScanDecimal(text.c_str());
    benchmark::DoNotOptimize(scan);
  }
}

BENCHMARK_CAPTURE(ScanText, short_fraction, std::string("0.005\n"));
BENCHMARK_CAPTURE(ScanText, seventeen_digits, std::string("1.7976931348623157e308"));
BENCHMARK_CAPTURE(ScanText, small_exponent, std::string("4.9406564584124654e-324"));
BENCHMARK_CAPTURE(ScanText, hundred_digits, std::string("0." + std::string(100, '3')));
BENCHMARK_CAPTURE(ScanText, thousand_digits_subnormal,
                  std::string("2." + std::string(1000, '4') + "e-320"));
BENCHMARK_CAPTURE(ScanText, no_number, std::string("   word"));

}  // namespace
