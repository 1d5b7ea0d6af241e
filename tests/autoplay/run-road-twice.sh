#!/usr/bin/env bash
# Plays the scripted player's road twice with one seed, each in a fresh player folder against
# its own local server: the two must print the same lines, milestone frames included.
# Usage: run-road-twice.sh QUARN_BINARY QUARN_SERVER_BINARY die|win
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
export QUARN_GAME_BIN=$1 QUARN_SERVER_BIN=$2
outcome=$3
homes=()
trap 'rm -rf "${homes[@]}"' EXIT

# The scripted player's lines of one road, the player folder's path written as HOME.
play() {
  local home status=0 output
  home=$(mktemp -d)
  homes+=("$home")
  output=$(QUARN_HOME="$home" "$repo/scripts/run-game.sh" --headless --seed 7 \
    --outcome "$outcome" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$output" >&2
    echo "run-road-twice ($outcome): the game exited with $status" >&2
    exit 1
  fi
  grep '^quarn: autoplay: ' <<<"$output" | sed "s|$home|HOME|g"
}

first=$(play)
second=$(play)
echo "$first"
grep -q '^quarn: autoplay: road complete$' <<<"$first" ||
  { echo "run-road-twice ($outcome): the road did not complete" >&2; exit 1; }
if [ "$first" != "$second" ]; then
  echo "run-road-twice ($outcome): the second road of the same seed played differently:" >&2
  diff <(echo "$first") <(echo "$second") >&2 || true
  exit 1
fi
