#!/usr/bin/env bash
# Plays the scripted player's road as ./play --headless does, with a fixed seed, in a fresh
# player folder, against the local server: every milestone must be printed and photographed,
# and the record a restarted game reads must hold what the run left. A later CHAPTER is played
# on a folder where the road has first won the chapter before it ("Normal").
# Usage: run-road.sh QUARN_BINARY QUARN_SERVER_BINARY die|win [CHAPTER]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_HOME="$home" QUARN_GAME_BIN=$1 QUARN_SERVER_BIN=$2
outcome=$3
chapter=${4:-Normal}

fail() {
  echo "run-road ($outcome, $chapter): $*" >&2
  exit 1
}

if [ "$chapter" != Normal ]; then
  status=0
  output=$("$repo/scripts/run-game.sh" --headless --seed 7 --outcome win 2>&1) || status=$?
  echo "$output"
  [ "$status" -eq 0 ] || fail "the road that wins \"Normal\" first exited with $status"
  grep -qF "the run ended in victory" <<<"$output" || fail "the road did not win \"Normal\" first"
  rm -f "$home"/screenshots/*.png
fi

status=0
output=$("$repo/scripts/run-game.sh" --headless --seed 7 --outcome "$outcome" --chapter "$chapter" 2>&1) ||
  status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "the game exited with $status"
# (A new player's first PLAY is pressed as a guided step shows it, without this line.)
if [ "$chapter" != Normal ]; then
  grep -qF "quarn: autoplay: playing \"$chapter\"" <<<"$output" || fail "the road did not play \"$chapter\""
fi

for milestone in login lobby run boss "choice panel" "end panel" "lobby again"; do
  grep -q "^quarn: autoplay: $milestone (frame" <<<"$output" || fail "no milestone \"$milestone\""
done
for shot in login lobby run boss choice-panel end-panel lobby-again; do
  [ -s "$home/screenshots/$shot.png" ] || fail "no screenshot $shot.png"
done
grep -qF "quarn: autoplay: road complete" <<<"$output" || fail "the road did not complete"

case "$outcome" in
  die)
    grep -qF "quarn: autoplay: the hero died" <<<"$output" || fail "the hero did not die"
    grep -qF "the run ended in defeat" <<<"$output" || fail "the run did not end in defeat"
    ;;
  win)
    if [ "$chapter" = Normal ]; then
      grep -qF "the run ended in victory" <<<"$output" || fail "the run did not end in victory"
      if grep -qF "quarn: autoplay: the hero died" <<<"$output"; then fail "the winning road gave up"; fi
    else
      # A first day's hero may fall in a later chapter, after its free revive: the road plays
      # the chapter to its end either way.
      grep -qE "the run ended in (victory|defeat)" <<<"$output" || fail "the run did not end"
    fi
    ;;
  *) fail "unknown outcome" ;;
esac

# The saved record: what the first game left is what the restarted one reads, the finished run
# is noted, the rewards were paid and the best score is at least the score shown.
field() { sed -n "s/^quarn: autoplay: saved record $1: gold \([0-9]*\), best score \([0-9]*\), finished run \(yes\|no\)$/\\$2/p" <<<"$output"; }
[ -n "$(field 'after a restart' 1)" ] || fail "no saved record after a restart"
[ "$(field 'after the run' 1) $(field 'after the run' 2)" = \
  "$(field 'after a restart' 1) $(field 'after a restart' 2)" ] ||
  fail "the restarted game's record differs from the one the run left"
[ "$(field 'after a restart' 3)" = yes ] || fail "the record does not note the finished run"
[ "$(field 'after a restart' 1)" -gt "$(field 'before the run' 1)" ] ||
  fail "the run's rewards are not in the record"
shown=$(sed -n 's/^.*the end panel shows .* and score \([0-9]*\)$/\1/p' <<<"$output")
[ -n "$shown" ] || fail "the end panel showed no score"
[ "$(field 'after a restart' 2)" -ge "$shown" ] || fail "the best score is below the score shown"
