#!/bin/sh
# Runs inside xvfb-run in the test's folder: starts PROGRAM with the words of PROGRAM_ARGS
# (xvfb-run keeps ARGS for itself) in its window, then takes the steps of steps.txt, one a
# line:
#   wait_title REGEX   until the window's title matches (grep -E)
#   wait_file NAME     until the file exists (an F12 screenshot, a saved file)
#   close              the window's close button
#   dialog_key KEY     a key (Return, Escape) in the unsaved-edits dialog
#   dialog_middle      a click on the dialog's middle button ("Quit without saving")
#   sleep SECONDS
# or an xdotool command for the window ("type Zoe", "key Return a shift+b"). Needs PROGRAM and
# CLOSE_WINDOW (paths) in the environment; writes status.txt and program.err. A wait that
# is not met within 20 s stops the program and says so in status.txt; a program that does
# not end is stopped after 30 s, and its status (124) shows it.
# shellcheck disable=SC2086
MOSAIKO_SCREEN=end.png timeout 30 "$PROGRAM" $PROGRAM_ARGS 2>program.err &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^mosaiko' | head -n 1)
if [ -z "$wid" ]; then
  echo "no window" >status.txt
  kill "$pid"
  exit 1
fi
xdotool windowfocus --sync "$wid"

# Runs the test command "$@" every 50 ms until it succeeds; gives up after 20 s.
wait_for() {
  tries=400
  until "$@"; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "timed out: $step $args" >status.txt
      kill "$pid"
      exit 1
    fi
    sleep 0.05
  done
}

title_matches() { xdotool getwindowname "$wid" 2>/dev/null | grep -Eq -e "$1"; }

# The dialog's title is not one "xdotool search --name" can read (its WM_NAME is UTF-8), so
# the top-level windows are asked for their names one by one.
find_dialog() {
  for dlg in $(xdotool search --maxdepth 1 '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$dlg" 2>/dev/null)" = "Unsaved edits" ] && return 0
  done
  return 1
}

# The keyboard goes back to the editor's window, if it is still there.
refocus() { timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null; }

while read -r step args; do
  case $step in
    wait_title) wait_for title_matches "$args" ;;
    wait_file) wait_for test -e "$args" ;;
    close) "$CLOSE_WINDOW" "$wid" ;;
    dialog_key)
      wait_for find_dialog
      xdotool windowfocus --sync "$dlg" key "$args"
      refocus
      ;;
    dialog_middle)
      # The buttons share the dialog's bottom row; the middle one is centred across it.
      wait_for find_dialog
      eval "$(xdotool getwindowgeometry --shell "$dlg")"
      xdotool mousemove --window "$dlg" $((WIDTH / 2)) $((HEIGHT - 28)) click 1
      refocus
      ;;
    sleep) sleep "$args" ;;
    *) xdotool "$step" $args ;;
  esac
done <steps.txt
wait "$pid"
echo "status $?" >status.txt
