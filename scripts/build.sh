#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR).
#   bash scripts/build.sh          the program only
#   bash scripts/build.sh tests    the program, its tests and its benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
case "${1:-}" in
  "") tests=OFF; target=(--target quarvel) ;;
  tests) tests=ON; target=() ;;
  *) echo "usage: $0 [tests]" >&2; exit 2 ;;
esac
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DQUARVEL_TESTS=$tests >/dev/null
cmake --build "$BUILD_DIR" "${target[@]}" -j "$(nproc)"
