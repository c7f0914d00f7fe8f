#!/bin/sh
# Runs inside xvfb-run in the test's folder: starts the probe in its window, types a name
# and a few keys, takes an F12 screenshot and closes the window.
# Needs PROBE and CLOSE_WINDOW (paths) in the environment; writes status.txt.
MOSAIKO_VIDEO=window MOSAIKO_SCREEN=end.png "$PROBE" 2>probe.err &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^mosaiko$' | head -n 1)
if [ -z "$wid" ]; then
  echo "no window" >status.txt
  kill "$pid"
  exit 1
fi
xdotool windowfocus --sync "$wid"
sleep 0.5
xdotool type --delay 40 'Zoe'
xdotool key --delay 40 Return a shift+b Up shift+Left
sleep 0.5
xdotool key F12
sleep 0.5
"$CLOSE_WINDOW" "$wid"
wait "$pid"
echo "status $?" >status.txt
