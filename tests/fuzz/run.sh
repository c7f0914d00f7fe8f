#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UBSan, libFuzzer) and runs every
# target for a bounded time, two at a time, then prints a table of executions, coverage and
# findings. Fails when any target finds a crash, a leak, a timeout or runs out of memory.
# Usage: tests/fuzz/run.sh [seconds per target, default 30]
# Corpora grow in $MOSAIKO_FUZZ_BUILD/corpus (default build-fuzz/corpus) from run to run;
# logs and findings go to logs/ and findings/ beside them.
set -euo pipefail
seconds="${1:-30}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MOSAIKO_FUZZ_BUILD:-$root/build-fuzz}"
build="$(mkdir -p "$build" && cd "$build" && pwd)"  # the targets work in their own folder
seeds="$root/tests/data/io/fuzz_seeds"
targets=(bmp_fuzz pcx_fuzz png_fuzz working_set_fuzz region_fuzz walk_fuzz palette_line_fuzz
  slot_files_fuzz list_file_fuzz key_script_fuzz options_fuzz editor_session_fuzz)
parallel=2

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DMOSAIKO_FUZZ=ON -DMOSAIKO_TESTS=OFF \
  -DMOSAIKO_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

logs="$build/logs"
findings="$build/findings"
export TMPDIR="$build/scratch"  # each target's scratch folder
rm -rf "$logs" "$TMPDIR"
mkdir -p "$logs" "$findings" "$TMPDIR"

# Runs one target; its exit status goes to logs/<target>.status.
fuzz() {
  local target="$1" status=0
  mkdir -p "$build/corpus/$target"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$build/corpus/$target" "$seeds/$target" >"$logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$logs/$target.status"
}

echo "fuzzing ${#targets[@]} targets for $seconds s each, $parallel at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "== $target"
  fuzz "$target" &
done
wait

# The last coverage line of a log: "cov: N ft: N".
last_coverage() { grep -oE 'cov: [0-9]+ ft: [0-9]+' "$1" | tail -n 1 || true; }

failed=0
printf '%-22s %12s %8s %8s  %s\n' target executions cov ft result
for target in "${targets[@]}"; do
  log="$logs/$target.log"
  status="$(cat "$logs/$target.status")"
  runs="$(grep -oE 'number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+' || echo '?')"
  read -r _ cov _ ft <<<"$(last_coverage "$log")" || true
  result="nothing found"
  if [ "$status" != 0 ]; then
    failed=1
    result="FOUND (status $status): $(grep -oE 'Test unit written to .*' "$log" | tail -n 1 | cut -c22-)"
  fi
  printf '%-22s %12s %8s %8s  %s\n' "$target" "$runs" "${cov:-?}" "${ft:-?}" "$result"
done
rm -rf "$TMPDIR"

if [ "$failed" != 0 ]; then
  for target in "${targets[@]}"; do
    [ "$(cat "$logs/$target.status")" = 0 ] && continue
    echo "== $target: the end of $logs/$target.log"
    tail -n 40 "$logs/$target.log"
  done
  exit 1
fi
