#!/bin/sh
# Runs inside xvfb-run in the test's folder: opens the editor on sample.pcx in its window,
# enters the sprite-sheet editor from the picture ("s", "6"), raises the pixel under the
# cursor ("="), saves the sheet to slot 1 ("z", "1"), leaves ("q") and quits ("x").
# Needs MOSAIKO (path) in the environment; writes status.txt.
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
xdotool key --delay 60 s 6 equal z 1 q
sleep 0.5
xdotool key x
wait "$pid"
echo "status $?" >status.txt
