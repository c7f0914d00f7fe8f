#!/usr/bin/env bash
# A longer fuzz campaign: every target for the given number of seconds (default 600), two
# at a time, the corpora kept and grown in build-fuzz/corpus. Ends with a table per target:
# executions, coverage (libFuzzer's cov and ft) and whether it found anything; fails when
# one did. Usage: scripts/fuzz-long.sh [seconds per target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
MOSAIKO_FUZZ_BUILD="$root/build-fuzz" exec bash "$root/tests/fuzz/run.sh" "${1:-600}"
