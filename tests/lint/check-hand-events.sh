#!/bin/sh
# Refuses a run or hero event raised by hand in a test (a boss meeting, a boss death, a restart,
# a start or end of the run, an enemy's death, the hero's hits, kills, crits and skill casts):
# tests reach them through the game's own path (the world's triggers, a kill through the damage
# channel, GameManager::GameRestart, the hero's own weapons and skills). Raised by hand means
# `Event.Invoke(...)` or the event's call `owner.Event(...)`. A file may raise them only when the
# allow-list names it with its reason; an entry whose file no longer raises one is stale.
# Usage: check-hand-events.sh TESTS_FOLDER ALLOW_LIST [HERO_EVENTS_HEADER]
# The hero's events are read from its header (creatures/hero/HeroEvents.h next to the tests
# folder unless named), so a new event is covered as soon as it is declared.
set -u
root=$1
list=$2
header=${3:-$root/../creatures/hero/HeroEvents.h}
life='OnBigBossMeet OnBigBossDeath OnSmallBossDeath OnMeetChallengeTowerBoss OnChallengeTowerFullyPass OnGameInit OnGameStart OnGameRestart OnLeaveCurrentArea OnBackToLobby OnGameFinishEvent'
status=0

if [ ! -r "$header" ]; then
    echo "$header: the hero's events cannot be read" >&2
    exit 1
fi
hero=$(sed -n 's/^ *Engine::Event<.*> *\(On[A-Za-z0-9_]*\);.*$/\1/p' "$header" | tr '\n' ' ')
if [ -z "$hero" ]; then
    echo "$header: no hero event found" >&2
    exit 1
fi
all="$life OnEnemyDeath $hero"
alternatives=$(printf '%s\n' $all | paste -sd'|' -)
pattern="\\b($alternatives)\\.Invoke\\(|(\\.|->)($alternatives)\\("

# The allow-list, one entry a line, paths from the tests folder; # starts a comment:
#   path | reason                      the run's life events above
#   path Event Event ... | reason      those events only
entries=$(grep -vE '^[[:space:]]*(#|$)' "$list" || true)
printf '%s\n' "$entries" | while IFS= read -r entry; do
    [ -z "$entry" ] && continue
    reason=$(printf '%s' "$entry" | sed -n 's/^[^|]*| *\(.*[^ ]\) *$/\1/p')
    if [ -z "$reason" ]; then
        echo "$list: the entry '$entry' gives no reason" >&2
        echo fail
    fi
    for event in $(printf '%s' "$entry" | sed 's/|.*$//' | cut -d' ' -f2-); do
        case " $all " in
        *" $event "*) ;;
        *)
            echo "$list: the entry '$entry' names '$event', which is no run or hero event" >&2
            echo fail
            ;;
        esac
    done
done | grep -q fail && status=1
# "path event" for every event an entry allows.
allowed=$(printf '%s\n' "$entries" | while IFS= read -r entry; do
    [ -z "$entry" ] && continue
    head=$(printf '%s' "$entry" | sed 's/ *|.*$//')
    path=${head%% *}
    events=$life
    [ "$head" != "$path" ] && events=${head#* }
    for event in $events; do
        echo "$path $event"
    done
done | sort -u)

# "path:line:event" for every raise by hand.
raises=$(cd "$root" && grep -rnoE --include='*.cpp' --include='*.h' "$pattern" . |
    sed -E 's|^\./||; s/^([^:]*:[0-9]+:).*(\.|->|\b)(On[A-Za-z0-9_]+)(\.Invoke)?\($/\1\3/' | sort -u)
for raise in $raises; do
    file=${raise%%:*}
    event=${raise##*:}
    if ! printf '%s\n' "$allowed" | grep -qxF "$file $event"; then
        line=$(printf '%s' "$raise" | cut -d: -f2)
        echo "$file:$line: $event <- raised by hand; take the game's own path" >&2
        status=1
    fi
done
raised=$(printf '%s\n' "$raises" | sed 's/^\([^:]*\):[0-9]*:\(.*\)$/\1 \2/' | sort -u)
for path in $(printf '%s\n' "$allowed" | cut -d' ' -f1 | sort -u); do
    if ! printf '%s\n' "$raised" | grep -q "^$path "; then
        echo "$list: $path raises no run or hero event by hand any more; take it off the list" >&2
        status=1
    fi
done
# An entry that names its events names only those the file raises.
printf '%s\n' "$entries" | while IFS= read -r entry; do
    head=$(printf '%s' "$entry" | sed 's/ *|.*$//')
    path=${head%% *}
    [ "$head" = "$path" ] && continue
    for event in ${head#* }; do
        if ! printf '%s\n' "$raised" | grep -qxF "$path $event"; then
            echo "$list: $path no longer raises $event by hand; take it off its entry" >&2
            echo fail
        fi
    done
done | grep -q fail && status=1
exit $status
