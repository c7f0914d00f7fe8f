#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UBSan, libFuzzer) and runs each for
# a bounded time. Usage: tests/fuzz/run.sh [seconds per target, default 60]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MOSAIKO_FUZZ_BUILD:-$root/build-fuzz}"
seeds="$root/tests/data/io/fuzz_seeds"
targets=(bmp_fuzz pcx_fuzz png_fuzz working_set_fuzz)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DMOSAIKO_FUZZ=ON -DMOSAIKO_TESTS=OFF \
  -DMOSAIKO_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=1024 -print_final_stats=1 "$corpus" "$seeds/$target"
done
