#!/usr/bin/env bash
# Builds the three programs and opens the editor on the bundled sample picture in a window;
# without a display, converts the sample in batch mode into a fresh folder and says what
# each output file holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMOSAIKO_TESTS=OFF -DMOSAIKO_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target mosaiko nibpack nibmult

work=$(mktemp -d "${TMPDIR:-/tmp}/mosaiko-sample.XXXXXX")
cp "$root/samples/sample.pcx" "$work/"
cd "$work"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${MOSAIKO_VIDEO:-window}" = window ]; then
  echo "Editing $work/sample.pcx (x ends; 4 5 9 save the working set into $work)"
  MOSAIKO_VIDEO=window "$root/build/editor/mosaiko" LOAD6sample.pcx
else
  echo "No display: converting the sample in batch mode. Outputs in $work:"
  "$root/build/editor/mosaiko" --verbose BATCH6sample.pcx
  echo "Scratch files of the conversion (not needed afterwards): gblocks.tmp gmap.tmp"
  echo "The packers: $root/build/packer/nibpack and $root/build/packer/nibmult (see --help)"
fi
