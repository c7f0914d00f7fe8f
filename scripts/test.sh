#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the fuzz targets for a bounded time
# (FUZZ_SECONDS, default 30 each; 0 skips them), then the unit, end-to-end and window tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" --tests
bash "$root/scripts/check-format.sh"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-test" -j"$(nproc)"
seconds=${FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ] && [ -f "$root/tests/fuzz/run.sh" ]; then
  bash "$root/tests/fuzz/run.sh" "$seconds"
fi
ctest --test-dir "$root/build-test" --output-on-failure -j"$(nproc)"
