#!/usr/bin/env bash
# wingsim's one entry point for users and developers.
#   ./dev.sh fly [OPTIONS] [AIRPLANE_FILE]   set up, build the two programs, fly
#        in a window (the built-in airplane from data/default.air when no
#        airplane file is given)
#   ./dev.sh test                            set up, build, run every test:
#        the normal build's, the same under AddressSanitizer and
#        UndefinedBehaviorSanitizer, and a short run of every fuzz program
#        and the page's browser tests
#   ./dev.sh fuzz [SECONDS]                  only the fuzz programs (default 20 s each)
#   ./dev.sh package                         set up, build, make the Debian package
#        build/wingsim_VERSION_amd64.deb
#   ./dev.sh web                             set up, build the page into build/web/site
#        and serve it at http://127.0.0.1:8000/ (port: WINGSIM_WEB_PORT)
#   ./dev.sh web-build                       only build the page
#   ./dev.sh web-bench                       the page's benchmarks beside the desktop's
#   ./dev.sh build | bench | setup
# "Set up" installs the Debian packages the build and the tests need (with
# sudo when not run as root) and does nothing when they are already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libx11-dev libdeflate-dev libpng-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpfr-dev libfast-float-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool imagemagick x11-apps openbox python3 python3-matplotlib python3-distributed
  dpkg-dev file lintian desktop-file-utils man-db groff-base
)
# The page: WebAssembly from Debian's emscripten, and the browser and
# Node.js its tests drive it with.
WEB_PACKAGES=(emscripten chromium nodejs)
BUILD_ROOT=${WINGSIM_BUILD_ROOT:-build}
BUILD_DIR=$BUILD_ROOT/release
ASAN_DIR=$BUILD_ROOT/asan
PORTABLE_DIR=$BUILD_ROOT/portable
FUZZ_DIR=$BUILD_ROOT/fuzz
WEB_DIR=$BUILD_ROOT/web
WEB_TESTS=tests/host/web
FUZZ_TARGETS=(airplane_file input_script autopilot_command decimal softfloat drawing)
JOBS=$(nproc)
# Any sanitizer report ends the program with an error.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# setup [web]: the packages of the desktop build, and with "web" those of
# the page as well.
setup() {
  local wanted=("${PACKAGES[@]}") missing=()
  [ "${1:-}" = web ] && wanted+=("${WEB_PACKAGES[@]}")
  # One query for all: the packages not installed are those it does not
  # list as installed.
  local installed
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
    awk '/ install ok installed$/ {print $1}' || true)
  for p in "${wanted[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  # A Node.js from elsewhere brings its own npm; Debian's comes apart.
  if [ "${1:-}" = web ] && ! command -v npm >/dev/null; then missing+=(npm); fi
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
}

build() {
  configure
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

# Only the two programs, configured once (a changed CMakeLists.txt
# reconfigures by itself).  The log is shown only when something was built;
# otherwise one line says so.
build_programs() {
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || configure
  cmake --build "$BUILD_DIR" -j "$JOBS" --target wingsim wingsim87 |
    awk -v dir="$BUILD_DIR" '
      /^\[ *[0-9]+%\] Built target / || /^Consolidate compiler generated dependencies/ { next }
      { print; shown = 1 }
      END { if (!shown) print "wingsim and wingsim87 in " dir "/src are up to date" }'
}

# The program's arguments for ./dev.sh fly, each ended by a NUL: without
# an airplane file among them, the built-in airplane's file is added, so
# nothing is asked.  The options that take a value in the next argument
# are skipped with it.
fly_arguments() {
  local argument taking_value=0 options_ended=0
  for argument in "$@"; do
    if [ "$taking_value" = 1 ]; then
      taking_value=0
    elif [ "$options_ended" = 1 ] || [ "$argument" = - ] || [ "${argument#-}" = "$argument" ]; then
      printf '%s\0' "$@"
      return
    elif [ "$argument" = -- ]; then
      options_ended=1
    else
      case "$argument" in
        --frames | --fps | --input | --replay | --record | --trace | --screenshot | --capture | \
          --gif | --controls | --autopilot) taking_value=1 ;;
      esac
    fi
  done
  if [ "$taking_value" = 1 ]; then
    printf '%s\0' "$@"  # the program says which option lacks its value
  elif [ "$options_ended" = 1 ]; then
    printf '%s\0' "$@" data/default.air
  else
    printf '%s\0' "$@" -- data/default.air
  fi
}

fly() {
  local arguments=()
  mapfile -d '' arguments < <(fly_arguments "$@")
  exec "$BUILD_DIR/src/wingsim" "${arguments[@]}"
}

build_asan() {
  cmake -S . -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINGSIM_SANITIZE=ON -DWINGSIM_BENCH=OFF >/dev/null
  cmake --build "$ASAN_DIR" -j "$JOBS"
}

# The x86-64 build with the wide integers WebAssembly has (products and
# quotients from 32-bit halves), so the page's arithmetic is tested natively,
# under the sanitizers as well.
build_portable() {
  cmake -S . -B "$PORTABLE_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINGSIM_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS=-DWINGSIM_PORTABLE_WIDE -DWINGSIM_BENCH=OFF >/dev/null
  cmake --build "$PORTABLE_DIR" -j "$JOBS"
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

# emscripten's optimiser needs Debian's acorn module, which a Node.js
# installed from elsewhere does not look for on its own.
build_web() {
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
  emcmake cmake -S . -B "$WEB_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$WEB_DIR" -j "$JOBS"
  echo "The site: $WEB_DIR/site"
}

serve_web() {
  local port=${WINGSIM_WEB_PORT:-8000}
  echo "Serving $WEB_DIR/site at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$WEB_DIR/site"
}

# The browser tests' one npm package (playwright-core), as locked: 1.61,
# the newest that runs on Node.js 18 (Debian 12's own) as well as later
# ones, and drives Debian's chromium.
web_test_setup() {
  local major
  major=$(node -p 'process.versions.node.split(".")[0]')
  if [ "$major" -lt 18 ]; then
    echo "The browser tests need Node.js 18 or later (playwright-core 1.61); this is $(node --version)." >&2
    return 1
  fi
  (cd "$WEB_TESTS" && npm ci --no-audit --no-fund --loglevel=error)
}

# The page's tests drive chromium against the built site and compare with
# the desktop programs of the normal build.
run_web_tests() {
  web_test_setup
  local log=$BUILD_ROOT/web-tests.log
  echo "browser tests ($WEB_TESTS)"
  if ! WINGSIM_SITE_DIR=$PWD/$WEB_DIR/site WINGSIM_NATIVE_DIR=$PWD/$BUILD_DIR/src \
    node --test --test-reporter=tap "$WEB_TESTS"/*.test.mjs >"$log" 2>&1; then
    cat "$log"
    return 1
  fi
  grep -E '^# (pass|fail)' "$log"
}

run_web_bench() {
  web_test_setup
  WINGSIM_SITE_DIR=$PWD/$WEB_DIR/site WINGSIM_NATIVE_DIR=$PWD/$BUILD_DIR/src node bench/web/page_bench.mjs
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
  # The soft backend's tests, and both programs' traces compared on random
  # flights, with the page's wide integers.
  ctest --test-dir "$PORTABLE_DIR" --output-on-failure -j "$JOBS" -L soft -LE soak | tee -a "$log"
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
    ctest --test-dir "$PORTABLE_DIR" --output-on-failure -R '^soak_programs\.short$' | tee -a "$log"
  run_web_tests
  run_fuzz
  # Reaching here means every run passed: one closing line for all of them.
  local tests web_tests
  tests=$(grep -oE 'tests failed out of [0-9]+' "$log" | awk '{n += $5} END {print n + 0}')
  web_tests=$(awk '/^# pass/ {print $3}' "$BUILD_ROOT/web-tests.log")
  echo "all: $((tests + web_tests + ${#FUZZ_TARGETS[@]})) passed, 0 failed"
}

main() {
  cd "$(dirname "$0")"
  case "${1:-}" in
    setup) setup web ;;
    build) setup && build ;;
    fly) shift; setup && build_programs && fly "$@" ;;
    test) setup web && build && build_asan && build_portable && build_fuzz && build_web && run_tests ;;
    fuzz) shift; setup && build_fuzz && run_fuzz "$@" ;;
    package) setup && build && package ;;
    bench) setup && build && "$BUILD_DIR/bench/bench_soft" && "$BUILD_DIR/bench/bench_hard" && "$BUILD_DIR/bench/bench_autopilot_link" ;;
    web) setup web && build_web && serve_web ;;
    web-build) setup web && build_web ;;
    web-bench) setup web && build && build_web && run_web_bench ;;
    *) echo "usage: ./dev.sh fly [OPTIONS] [AIRPLANE_FILE] | test | fuzz [SECONDS] | build | package | bench | setup | web | web-build | web-bench" >&2; exit 2 ;;
  esac
}

# Sourced (by the tests), it only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
