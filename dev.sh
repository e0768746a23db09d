#!/usr/bin/env bash
# wingsim's one entry point for users and developers.
#   ./dev.sh fly [OPTIONS] [AIRPLANE_FILE]   set up, build, fly in a window
#   ./dev.sh test                            set up, build, run every test:
#        the normal build's, the same under AddressSanitizer and
#        UndefinedBehaviorSanitizer, and a short run of every fuzz program
#   ./dev.sh fuzz [SECONDS]                  only the fuzz programs (default 20 s each)
#   ./dev.sh package                         set up, build, make the Debian package
#        build/wingsim_VERSION_amd64.deb
#   ./dev.sh build | bench | setup
# "Set up" installs the Debian packages the build and the tests need (with
# sudo when not run as root) and does nothing when they are already there.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libpng-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpfr-dev libfast-float-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool imagemagick x11-apps python3 python3-matplotlib
  dpkg-dev file lintian desktop-file-utils man-db groff-base
)
BUILD_ROOT=${WINGSIM_BUILD_ROOT:-build}
BUILD_DIR=$BUILD_ROOT/release
ASAN_DIR=$BUILD_ROOT/asan
FUZZ_DIR=$BUILD_ROOT/fuzz
FUZZ_TARGETS=(airplane_file input_script decimal softfloat drawing)
JOBS=$(nproc)
# Any sanitizer report ends the program with an error.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

build_asan() {
  cmake -S . -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINGSIM_SANITIZE=ON -DWINGSIM_BENCH=OFF >/dev/null
  cmake --build "$ASAN_DIR" -j "$JOBS"
}

build_fuzz() {
  cmake -S . -B "$FUZZ_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINGSIM_FUZZ=ON \
    -DWINGSIM_TESTS=OFF -DWINGSIM_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
  cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzzers
}

# The Debian package, from the release build's install rules.
package() {
  cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_ROOT"
}

# Each fuzz program for a bounded time, from its seed inputs.  New inputs it
# finds go to a scratch folder; a failing input is saved under findings/ and
# fails the run (copy it into tests/fuzz/NAME/ to keep it as a test).
run_fuzz() {
  local seconds=${1:-20} name
  mkdir -p "$FUZZ_DIR/findings"
  for name in "${FUZZ_TARGETS[@]}"; do
    mkdir -p "$FUZZ_DIR/corpus/$name"
    echo "fuzz_$name: ${seconds} s"
    "$FUZZ_DIR/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$FUZZ_DIR/findings/$name-" "$FUZZ_DIR/corpus/$name" "tests/fuzz/$name" \
      >"$FUZZ_DIR/$name.log" 2>&1 || { tail -n 40 "$FUZZ_DIR/$name.log"; return 1; }
    grep -E "^stat::number_of_executed_units" "$FUZZ_DIR/$name.log"
  done
}

# The normal build runs everything, the long soak runs (label "soak")
# included.  The sanitizer build runs all but those; the program runs there
# go without leak checking, because the window's display libraries leave
# blocks of their own behind at exit.
run_tests() {
  local log=$BUILD_ROOT/ctest.log
  : >"$log"
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" | tee -a "$log"
  ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$JOBS" -LE 'program|soak' | tee -a "$log"
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
    ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$JOBS" -L program | tee -a "$log"
  run_fuzz
  # Reaching here means every run passed: one closing line for all of them.
  local tests
  tests=$(grep -oE 'tests failed out of [0-9]+' "$log" | awk '{n += $5} END {print n + 0}')
  echo "all: $((tests + ${#FUZZ_TARGETS[@]})) passed, 0 failed"
}

case "${1:-}" in
  setup) setup ;;
  build) setup && build ;;
  fly) shift; setup && build && exec "$BUILD_DIR/src/wingsim" "$@" ;;
  test) setup && build && build_asan && build_fuzz && run_tests ;;
  fuzz) shift; setup && build_fuzz && run_fuzz "$@" ;;
  package) setup && build && package ;;
  bench) setup && build && "$BUILD_DIR/bench/bench_soft" && "$BUILD_DIR/bench/bench_hard" ;;
  *) echo "usage: ./dev.sh fly [OPTIONS] [AIRPLANE_FILE] | test | fuzz [SECONDS] | build | package | bench | setup" >&2; exit 2 ;;
esac
