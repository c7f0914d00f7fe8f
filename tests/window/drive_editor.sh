#!/bin/sh
# Runs inside xvfb-run in the test's folder: opens the editor on sample.pcx in its window,
# moves the cursor, steps the tile of a cell, saves map.g, takes an F12 screenshot and
# ends with "x". Needs MOSAIKO (path) in the environment; writes status.txt.
MOSAIKO_VIDEO=window MOSAIKO_SCREEN=end.png "$MOSAIKO" LOAD6SAMPLE.PCX 2>editor.err &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^mosaiko$' | head -n 1)
if [ -z "$wid" ]; then
  echo "no window" >status.txt
  kill "$pid"
  exit 1
fi
xdotool windowfocus --sync "$wid"
sleep 0.5
xdotool key --delay 60 Right Right Down equal 4
sleep 0.5
xdotool key F12
sleep 0.5
xdotool key x
wait "$pid"
echo "status $?" >status.txt
