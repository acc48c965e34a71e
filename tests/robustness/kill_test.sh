#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while it saves, again and
# again, and checks after every kill that the save is a whole JSON object
# holding one of the balances the game passed through (each video adds 200,
# so: a multiple of 200, no less than before the launch, no more than its
# videos could bring). Each check is a fresh launch of the game, which also
# tidies a temporary file left by the kill.
# usage: kill_test.sh PLAYSHOP KILLS FOLDER
set -uo pipefail
playshop=$1 kills=$2 work=$3
videos=400
rm -rf "$work" && mkdir -p "$work/documents"
docs=$work/documents
script=$work/videos.script
{
  echo "wait 1000"
  echo "tap 640 460"   # play: to mode select, where the video button is
  echo "wait 1000"
  for _ in $(seq $videos); do echo "tap 548 68"; echo "wait 5200"; done
} >"$script"

balance() { # the saved balance as the game reads it at launch
  echo save | "$playshop" --headless --script - --documents "$docs" 2>>"$work/checks.log" |
    sed -n 's/^save .*"credits":\(-\?[0-9]*\).*/\1/p'
}

stamp() { stat -c %y "$docs/userShopData.json" 2>/dev/null || echo none; }

before=0 leftovers=0 bad=0
for kill in $(seq "$kills"); do
  saved=$(stamp)
  "$playshop" --headless --script "$script" --documents "$docs" >/dev/null 2>>"$work/runs.log" &
  pid=$!
  # The kill falls while the game is saving, however slow this machine: once
  # the save has changed, at a random moment of the next 400 ms.
  for _ in $(seq 3000); do
    [ "$(stamp)" != "$saved" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", (r % 400) / 1000 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -e "$docs/userShopData.json.tmp" ] && leftovers=$((leftovers + 1))
  after=$(balance)
  damaged=$(ls "$docs" | grep -c damaged || true)
  if [ -z "$after" ] || [ "$damaged" -ne 0 ] || [ $((after % 200)) -ne 0 ] || [ "$after" -lt "$before" ] ||
     [ "$after" -gt $((before + 200 * videos)) ]; then
    echo "kill $kill: the save is not one of the balances passed through (before $before, now '${after}', damaged files $damaged)"
    ls -la "$docs"; cat "$docs/userShopData.json" 2>/dev/null | head -c 300; echo
    bad=$((bad + 1))
    break
  fi
  before=$after
done
echo "kills: $kill, damaged or wrong saves: $bad, temporary files left by a kill (tidied at the next launch): $leftovers, last balance: $before"
[ "$bad" -eq 0 ] && [ "$before" -gt 0 ]
