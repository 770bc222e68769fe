#!/usr/bin/env bash
# Builds into ./build-asan (or $SANITIZE_BUILD_DIR) with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test there, leak reports on.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-asan}
# Unoptimised, which builds fastest and keeps the assertions on.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=ON -DQUARVEL_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
