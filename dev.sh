#!/usr/bin/env bash
# wingsim's one entry point for users and developers.
#   ./dev.sh fly [OPTIONS] [AIRPLANE_FILE]   set up, build, fly in a window
#   ./dev.sh test                            set up, build, run every test
#   ./dev.sh build | bench | setup
# "Set up" installs the Debian packages the build and the tests need (with
# sudo when not run as root) and does nothing when they are already there.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpfr-dev libfast-float-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool imagemagick x11-apps python3
)
BUILD_DIR=build/release
JOBS=$(nproc)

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

run_tests() {
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
}

case "${1:-}" in
  setup) setup ;;
  build) setup && build ;;
  fly) shift; setup && build && exec "$BUILD_DIR/src/wingsim" "$@" ;;
  test) setup && build && run_tests ;;
  bench) setup && build && "$BUILD_DIR/bench/bench_soft" && "$BUILD_DIR/bench/bench_hard" ;;
  *) echo "usage: ./dev.sh fly [OPTIONS] [AIRPLANE_FILE] | test | build | bench | setup" >&2; exit 2 ;;
esac
