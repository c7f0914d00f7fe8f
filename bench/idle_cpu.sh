#!/bin/sh
# Idle CPU of mosaiko in its window, in percent of one core, while no key is pressed
# (target: below 1 % in every mode). Runs PROGRAM under Xvfb and measures SECONDS in each
# place the editor waits: the import menu (a typed answer), then, with the bundled sample
# imported, the main loop in Map, Palette, Sprites and Walk mode (polling the keyboard).
#   usage: idle_cpu.sh PROGRAM [SECONDS]
set -eu
program=$(realpath "$1")
seconds=${2:-5}
sample=$(realpath "$(dirname "$0")/../samples/sample.pcx")
if [ -z "${IDLE_CPU_INSIDE_X:-}" ]; then
  IDLE_CPU_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi

# Processor time of a process's threads so far, in nanoseconds (finer than the clock ticks
# of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f", sum }'; }

# Percent of one core that process $1 used over $seconds seconds.
measure() {
  before=$(cpu_ns "$1")
  sleep "$seconds"
  after=$(cpu_ns "$1")
  awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { printf "%.2f", (a - b) / s / 1e7 }'
}

# Prints the idle CPU of the place the editor is in, and whether it meets the target.
report() {
  sleep 1
  percent=$(measure "$pid")
  verdict=$(awk -v p="$percent" 'BEGIN { print (p < 1 ? "ok" : "MISSED") }')
  printf '%-34s %5s %% of one core over %s s (target < 1 %%: %s)\n' "$1:" "$percent" \
    "$seconds" "$verdict"
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
cp "$sample" sample.pcx
MOSAIKO_VIDEO=window "$program" >/dev/null 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^mosaiko' | head -n 1)
if [ -z "$window" ]; then
  echo "idle_cpu: $program opened no window" >&2
  exit 1
fi
xdotool windowfocus --sync "$window"
report "menu, waiting for a typed answer"
xdotool type --delay 40 6
xdotool key Return
xdotool type --delay 40 sample.pcx
xdotool key Return
report "Map mode"
for mode in "a Palette" "s Sprites" "w Walk"; do
  xdotool key "${mode%% *}"
  report "${mode#* } mode"
done
kill "$pid"
wait "$pid" || true
