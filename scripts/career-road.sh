#!/usr/bin/env bash
# Plays the scripted player's career: a new player's first days, in three starts of the game on
# one player folder, each against the local server (scripts/run-game.sh):
#   1. --leg first: wins "Normal", then a restarted game claims the quests and chapter quests
#      and collects the idle income.
#   2. --leg second, with the server's clock a day on: the lobby's errands, then "Hard"; once a
#      new node of that run is on disk the game prints its process id, and is killed (kill -9).
#   3. --leg third, on the same day: the lobby's offer to resume, the run played to its end,
#      and the saved record read for every effect.
# Then checks, from the lines the legs printed, that the daily reset and the night's idle income
# were seen. Arguments (e.g. --seed 7) go to every leg; exit 0 when the whole career passed.
# Usage: scripts/career-road.sh --headless --road career [--seed N] [game options...]
set -euo pipefail
cd "$(dirname "$0")/.."
export QUARN_HOME="${QUARN_HOME:-$HOME/.local/share/quarn}"
mkdir -p "$QUARN_HOME"
log="$QUARN_HOME/career.log"
: >"$log"

fail() {
  echo "career-road: $*" >&2
  exit 1
}

# One leg, its lines echoed and kept in the log.
leg() {
  local name=$1 status=0
  shift
  echo "career-road: leg $name"
  ./scripts/run-game.sh "$@" --leg "$name" 2>&1 | tee -a "$log" || status=$?
  return $status
}

# The second leg: killed (-9) as soon as it says its run's new node is on disk.
killed_leg() {
  local pid="" line
  echo "career-road: leg second"
  while IFS= read -r line; do
    echo "$line" | tee -a "$log"
    if [[ $line =~ ^quarn:\ autoplay:\ waiting\ to\ be\ killed\ \(pid\ ([0-9]+)\)$ ]]; then
      pid=${BASH_REMATCH[1]}
      kill -9 "$pid"
      echo "career-road: killed the game (pid $pid) at the saved node" | tee -a "$log"
    fi
  done < <(./scripts/run-game.sh "$@" --leg second 2>&1)
  [ -n "$pid" ] || fail "the second leg did not reach its saved node"
}

day=86400
leg first "$@" || fail "the first leg failed"
QUARN_SERVER_TIME_OFFSET=$day killed_leg "$@"
QUARN_SERVER_TIME_OFFSET=$day leg third "$@" || fail "the third leg failed"

# The record's lines: the day moved on, the daily claims were reset by it, the idle income of
# the night was collected on the new day.
record() { sed -n "s/^quarn: autoplay: career record $1: .*$2 \([^,]*\),.*$/\1/p" "$log" | tail -1; }
first_day=$(record "after the first day" "day")
second_day=$(record "at the saved node" "day")
[ -n "$first_day" ] && [ -n "$second_day" ] || fail "the legs printed no record"
[ "$first_day" != "$second_day" ] || fail "the second leg played on the first day ($first_day)"
[ "$(record "after the first day" "daily claims")" -gt 0 ] || fail "the first day claimed no daily quest"
[ "$(record "at the saved node" "daily claims")" -eq 0 ] || fail "the new day did not reset the daily claims"
[ "$(record "at the saved node" "idle collected")" = "$second_day" ] ||
  fail "the idle income was not collected on the second day"
if grep -q '^quarn: autoplay: the record shows .*: no$' "$log"; then
  fail "the record misses an effect"
fi
echo "quarn: autoplay: career complete"
