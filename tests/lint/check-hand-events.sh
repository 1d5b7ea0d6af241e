#!/bin/sh
# Refuses a run event raised by hand in a test (a boss meeting, a boss death, a restart, a start
# or end of the run): tests reach them through the game's own path (the world's triggers, a kill
# through the damage channel, GameManager::GameRestart). A file may raise them only when the
# allow-list names it with its reason; an entry whose file no longer raises one is stale.
# Usage: check-hand-events.sh TESTS_FOLDER ALLOW_LIST
set -u
root=$1
list=$2
events='OnBigBossMeet|OnBigBossDeath|OnSmallBossDeath|OnMeetChallengeTowerBoss|OnChallengeTowerFullyPass|OnGameInit|OnGameStart|OnGameRestart|OnLeaveCurrentArea|OnBackToLobby|OnGameFinishEvent'
pattern="\\b($events)\\.Invoke\\("
status=0

# The allow-list: "path | reason" per line, paths from the tests folder; # starts a comment.
entries=$(grep -vE '^[[:space:]]*(#|$)' "$list" || true)
allowed=$(printf '%s\n' "$entries" | sed -n 's/^\([^|]*[^| ]\) *|.*$/\1/p')
printf '%s\n' "$entries" | while IFS= read -r entry; do
    [ -z "$entry" ] && continue
    reason=$(printf '%s' "$entry" | sed -n 's/^[^|]*| *\(.*[^ ]\) *$/\1/p')
    if [ -z "$reason" ]; then
        echo "$list: the entry '$entry' gives no reason" >&2
        echo fail
    fi
done | grep -q fail && status=1

raising=$(cd "$root" && grep -rlE --include='*.cpp' --include='*.h' "$pattern" . | sed 's|^\./||' | sort)
for file in $raising; do
    if ! printf '%s\n' "$allowed" | grep -qxF "$file"; then
        grep -nE "$pattern" "$root/$file" | sed "s|^|$file:|; s|\$| <- raised by hand; take the game's own path|" >&2
        status=1
    fi
done
for file in $allowed; do
    if ! printf '%s\n' "$raising" | grep -qxF "$file"; then
        echo "$list: $file raises no run event by hand any more; take it off the list" >&2
        status=1
    fi
done
exit $status
