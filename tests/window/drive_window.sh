#!/bin/sh
# Runs inside xvfb-run in the test's folder: starts PROGRAM with the words of PROGRAM_ARGS
# (xvfb-run keeps ARGS for itself) in its window, then takes the steps of steps.txt, one a
# line: "sleep SECONDS", "close" (the window's close button), or an xdotool command for the
# window ("type Zoe", "key Return a shift+b"). Needs PROGRAM and CLOSE_WINDOW (paths) in
# the environment; writes status.txt and program.err. A program that does not end is
# stopped after 30 s, and its status (124) shows it.
# shellcheck disable=SC2086
MOSAIKO_SCREEN=end.png timeout 30 "$PROGRAM" $PROGRAM_ARGS 2>program.err &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^mosaiko$' | head -n 1)
if [ -z "$wid" ]; then
  echo "no window" >status.txt
  kill "$pid"
  exit 1
fi
xdotool windowfocus --sync "$wid"
sleep 0.5
while read -r step args; do
  case $step in
    sleep) sleep "$args" ;;
    close) "$CLOSE_WINDOW" "$wid" ;;
    *) xdotool "$step" $args ;;
  esac
done <steps.txt
wait "$pid"
echo "status $?" >status.txt
