#!/usr/bin/env bash
# Plays the scripted player's career as ./play --headless --road career does, with a fixed
# seed, in a fresh player folder: three starts of the game, the second killed at its saved
# node; every milestone must be printed and photographed and the record must hold each effect.
# Usage: run-career.sh QUARN_BINARY QUARN_SERVER_BINARY
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_HOME="$home" QUARN_GAME_BIN=$1 QUARN_SERVER_BIN=$2

fail() {
  echo "run-career: $*" >&2
  exit 1
}

status=0
output=$("$repo/scripts/run-game.sh" --headless --road career --seed 7 2>&1) || status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "the career exited with $status"
grep -qF "quarn: autoplay: career complete" <<<"$output" || fail "the career did not complete"
for milestone in "quests claimed" "chapter quests claimed" "idle income collected" \
  "book scroll drawn" "book slot unlocking" \
  "gold enhancement bought" "pet deployed" "book scroll equipped" "pet in the run" \
  "scroll in the run" "new node saved" "end panel" \
  "lobby again"; do
  grep -q "^quarn: autoplay: $milestone (frame" <<<"$output" || fail "no milestone \"$milestone\""
  shot=${milestone// /-}
  case $milestone in
  "pet in the run") shot=pet-in-run ;;
  "scroll in the run") shot=scroll-in-run ;;
  esac
  [ -s "$home/screenshots/$shot.png" ] || fail "no screenshot $shot.png"
done
if grep -q '^quarn: autoplay: the record shows .*: no$' <<<"$output"; then
  fail "the record misses an effect"
fi
grep -qF "career-road: killed the game" <<<"$output" || fail "the second start was not killed"
grep -qF "quarn: autoplay: resuming the unfinished run" <<<"$output" || fail "the run was not resumed"
