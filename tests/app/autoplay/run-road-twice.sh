#!/usr/bin/env bash
# Plays the scripted player's road twice with one seed, each in a fresh player folder against
# its own local server: the two must print the same lines, milestone frames included. "career"
# plays the career road instead (its second start stopped on the frame its run's record is saved
# on, however long the disk takes; its game's pid written as N and its calendar days as DAY, since
# two careers may fall either side of midnight).
# Usage: run-road-twice.sh QUARN_BINARY QUARN_SERVER_BINARY die|win|career
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
export QUARN_GAME_BIN=$1 QUARN_SERVER_BIN=$2
outcome=$3
homes=()
trap 'rm -rf "${homes[@]}"' EXIT

# The scripted player's lines of one road, the player folder's path written as HOME.
play() {
  local home status=0 output
  home=$(mktemp -d)
  homes+=("$home")
  if [ "$outcome" = career ]; then
    output=$(QUARN_HOME="$home" "$repo/scripts/run-game.sh" --headless --road career --seed 7 \
      2>&1) || status=$?
  else
    output=$(QUARN_HOME="$home" "$repo/scripts/run-game.sh" --headless --seed 7 \
      --outcome "$outcome" 2>&1) || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "$output" >&2
    echo "run-road-twice ($outcome): the game exited with $status" >&2
    exit 1
  fi
  grep '^quarn: autoplay: ' <<<"$output" | sed "s|$home|HOME|g; s/(pid [0-9]*)/(pid N)/; s|[0-9]*/[0-9]*/[0-9]* 00:00:00|DAY|g"
}

first=$(play)
second=$(play)
echo "$first"
grep -q '^quarn: autoplay: \(road\|career\) complete$' <<<"$first" ||
  { echo "run-road-twice ($outcome): the road did not complete" >&2; exit 1; }
if [ "$first" != "$second" ]; then
  echo "run-road-twice ($outcome): the second road of the same seed played differently:" >&2
  diff <(echo "$first") <(echo "$second") >&2 || true
  exit 1
fi
