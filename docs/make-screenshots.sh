#!/usr/bin/env bash
# Rebuilds the screenshots of the user guide (docs/images/NAME.png) from the key scripts in
# docs/screenshots/: NAME.keys is pressed in a headless run of the editor started with the
# arguments in NAME.args, in a fresh folder holding samples/sample.pcx, and the last screen
# is kept, scaled 2 x. Run it after any change to the screen.
#
#   bash docs/make-screenshots.sh [path/to/mosaiko]     (default: build one in build-docs/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v python3 >/dev/null || { echo "python3 is needed to scale the screenshots" >&2; exit 1; }

mosaiko=${1:-}
if [ -z "$mosaiko" ]; then
    cmake -S "$root" -B "$root/build-docs" -DCMAKE_BUILD_TYPE=Release -DMOSAIKO_TESTS=OFF \
        -DMOSAIKO_BENCH=OFF >/dev/null
    cmake --build "$root/build-docs" -j"$(nproc)" --target mosaiko >/dev/null
    mosaiko=$root/build-docs/editor/mosaiko
fi
mosaiko=$(cd "$(dirname "$mosaiko")" && pwd)/$(basename "$mosaiko")

work=$(mktemp -d "${TMPDIR:-/tmp}/mosaiko-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs/images"
for keys in "$root"/docs/screenshots/*.keys; do
    name=$(basename "$keys" .keys)
    run="$work/$name"
    mkdir "$run"
    cp "$root/samples/sample.pcx" "$run/"
    read -r -a args < "$root/docs/screenshots/$name.args" || true
    # A rescue copy of the run's edits goes into the scratch folder, not the user's state.
    (cd "$run" && MOSAIKO_VIDEO=headless MOSAIKO_KEYS="$keys" MOSAIKO_SCREEN="$run/screen.png" \
        XDG_STATE_HOME="$run/state" "$mosaiko" "${args[@]}" >/dev/null 2>&1) || true
    python3 "$root/docs/scale_png.py" "$run/screen.png" "$root/docs/images/$name.png" 2
    echo "docs/images/$name.png"
done
