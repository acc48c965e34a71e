#!/bin/sh
# The windowed game started where there is no display says so and stops,
# instead of running unseen on a driver that draws nowhere.
# usage: without_display.sh PLAYSHOP DOCUMENTS
docs="$2"
mkdir -p "$docs"
log="$docs/stderr.txt"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 20 "$1" --frames 600 --documents "$docs" 2>"$log"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
  echo "exit status $status: the game ran without a display"; cat "$log"; exit 1
fi
grep -q "cannot open a window: there is no display" "$log" || { echo "no line says why:"; cat "$log"; exit 1; }
echo "exit status $status, and:"; grep "cannot open a window" "$log"
