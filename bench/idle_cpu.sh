#!/bin/sh
# Idle CPU of the window backend, in percent of one core, while no key is pressed
# (target: below 2 %). Runs PROGRAM in its window under Xvfb, measures SECONDS while it
# waits for a typed answer, then types ANSWER and Enter and measures SECONDS while it
# polls the keyboard.
#   usage: idle_cpu.sh PROGRAM [ANSWER [SECONDS]]
set -eu
program=$(realpath "$1")
answer=${2:-x}
seconds=${3:-5}
if [ -z "${IDLE_CPU_INSIDE_X:-}" ]; then
  IDLE_CPU_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi

# User plus system time of a process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Percent of one core that process $1 used over $seconds seconds.
measure() {
  before=$(ticks "$1")
  sleep "$seconds"
  after=$(ticks "$1")
  awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
MOSAIKO_VIDEO=window "$program" >/dev/null 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^mosaiko$' | head -n 1)
if [ -z "$window" ]; then
  echo "idle_cpu: $program opened no window" >&2
  exit 1
fi
xdotool windowfocus --sync "$window"
sleep 1
echo "waiting for a typed answer: $(measure "$pid") % of one core over $seconds s"
xdotool type "$answer"
xdotool key Return
sleep 1
echo "polling with no key pressed: $(measure "$pid") % of one core over $seconds s"
kill "$pid"
wait "$pid" || true
