#!/usr/bin/env bash
# Builds mosaiko and opens the editor on the bundled sample picture in a window; without a
# display, converts the sample in batch mode into a fresh folder and lists what it wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMOSAIKO_TESTS=OFF -DMOSAIKO_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target mosaiko

work=$(mktemp -d "${TMPDIR:-/tmp}/mosaiko-sample.XXXXXX")
cp "$root/samples/sample.pcx" "$work/"
cd "$work"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${MOSAIKO_VIDEO:-window}" = window ]; then
  echo "Editing $work/sample.pcx (x ends; 4 5 9 save the working set into $work)"
  MOSAIKO_VIDEO=window "$root/build/editor/mosaiko" LOAD6sample.pcx
else
  echo "No display: converting the sample in batch mode in $work"
  "$root/build/editor/mosaiko" BATCH6sample.pcx
  ls -l "$work"
fi
