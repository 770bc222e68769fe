#!/usr/bin/env bash
# Installs what the program, its tests and its benchmarks need and is missing,
# builds them all, and runs every test under the offscreen
# platform; then builds and runs them all again under AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/test-sanitized.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh tests
bash scripts/build.sh tests
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
bash scripts/test-sanitized.sh
