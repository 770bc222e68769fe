#!/usr/bin/env bash
# Runs the benchmarks beside their twins for a verdict: a Release build in
# ./build-release (or $BUILD_DIR), each benchmark binary with its
# repetitions interleaved, on the processor that ran a fixed piece of work
# quickest just before it.
#   bash scripts/bench.sh                 every benchmark
#   bash scripts/bench.sh search entry    those named (folders of bench/)
# REPS sets the repetitions (9), OUT the folder of the outputs
# (bench-results); each binary's output is OUT/<name>.txt, its ratio tables
# at its end.
#
# On a shared machine one processor can be slowed for minutes by its
# neighbours' work while the others are not (the same sha256sum took 0.46 s
# on one and 0.28 s on the rest), and a benchmark that moves between them
# lands its repetitions in either state. Pinned to the quickest one, both
# sides of every pair run in the same state.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-release}
REPS=${REPS:-9}
OUT=${OUT:-bench-results}
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in bench/*/; do
    names+=("$(basename "$dir")")
  done
fi

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARVEL_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${names[@]/#/bench_}"
mkdir -p "$OUT"

# 64 MB of zeros through sha256sum on each processor this process may use;
# prints the quickest one.
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
head -c 64M /dev/zero >"$probe"
quickest() {
  local best="" best_ns=0 cpu start ns
  for cpu in $(taskset -pc $$ | sed 's/.*: //; s/,/ /g' | tr ' ' '\n' |
    awk -F- '{ if (NF == 2) for (i = $1; i <= $2; i++) print i; else print $1 }'); do
    start=$(date +%s%N)
    taskset -c "$cpu" sha256sum "$probe" >/dev/null
    taskset -c "$cpu" sha256sum "$probe" >/dev/null
    ns=$(($(date +%s%N) - start))
    if [ -z "$best" ] || [ "$ns" -lt "$best_ns" ]; then
      best=$cpu best_ns=$ns
    fi
  done
  echo "$best"
}

# Every binary runs; the run fails when any of them did.
failed=()
for name in "${names[@]}"; do
  cpu=$(quickest)
  echo "bench_$name on processor $cpu, $REPS repetitions"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} taskset -c "$cpu" \
    "$BUILD_DIR/bench/$name/bench_$name" --benchmark_repetitions="$REPS" \
    --benchmark_enable_random_interleaving=true >"$OUT/$name.txt" 2>&1 || {
    echo "bench_$name failed: see $OUT/$name.txt" >&2
    failed+=("$name")
  }
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
