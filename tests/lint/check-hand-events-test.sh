#!/bin/sh
# The hand-raised event check against trees of its own: a planted run event, hero event, enemy
# death and raise by the event's call are refused; allowed ones with their reason pass; an entry
# without a reason, a stale entry, an entry naming an event its file does not raise or no event
# at all, and a missing hero header are refused.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tests/run" "$tree/creatures/hero"
cat >"$tree/creatures/hero/HeroEvents.h" <<'EOF'
class HeroEvents {
public:
    Engine::Event<std::int64_t> OnLifeSteal;
    Engine::Event<BaseEnemy*, std::int64_t, bool, bool> OnArrowHitEnemy;
};
EOF
printf 'void Meet(Run* run) { run->OnBigBossMeet.Invoke(nullptr); }\n' >"$tree/tests/run/Planted.cpp"
printf 'void Fine(Run& run) { run.GameRestart(); }\n' >"$tree/tests/run/Clean.cpp"
failed=0
expect() {
    want=$1
    shift
    printf '%s\n' "$@" >"$tree/allowed.txt"
    if "$check" "$tree/tests" "$tree/allowed.txt" 2>"$tree/out"; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "expected $want for allow-list [$*], got $got:" >&2
        cat "$tree/out" >&2
        failed=1
    fi
}
expect fail '# nothing allowed'
grep -q 'run/Planted.cpp:1:' "$tree/out" || { echo "the refusal names no file and line" >&2; failed=1; }
expect pass 'run/Planted.cpp | the meeting listener alone, without a world'
expect fail 'run/Planted.cpp |'
expect fail 'run/Planted.cpp | a reason' 'run/Clean.cpp | stale'

# A hero event: refused, and a run-event entry does not cover it; its named entry does.
printf 'void Hit(Hero& hero) { hero.OnArrowHitEnemy.Invoke(nullptr, 1, false, false); }\n' \
    >"$tree/tests/run/Hero.cpp"
expect fail 'run/Planted.cpp | a reason'
grep -q 'run/Hero.cpp:1: OnArrowHitEnemy' "$tree/out" ||
    { echo "the hero event's refusal names no file, line and event" >&2; failed=1; }
expect fail 'run/Planted.cpp | a reason' 'run/Hero.cpp | the run events only'
expect pass 'run/Planted.cpp | a reason' 'run/Hero.cpp OnArrowHitEnemy | the hit counted alone'
expect fail 'run/Planted.cpp | a reason' \
    'run/Hero.cpp OnArrowHitEnemy OnLifeSteal | names an event the file does not raise'
expect fail 'run/Planted.cpp | a reason' 'run/Hero.cpp OnNoSuchEvent | no such event'

# An enemy's death and a run event raised by the event's call.
printf 'void Die(Enemy& enemy, Run* run) {\n    enemy.OnEnemyDeath.Invoke(&enemy);\n    run->OnGameRestart();\n}\n' \
    >"$tree/tests/run/Death.cpp"
expect fail 'run/Planted.cpp | a reason' 'run/Hero.cpp OnArrowHitEnemy | a reason'
grep -q 'run/Death.cpp:2: OnEnemyDeath' "$tree/out" ||
    { echo "the hand-raised death is not refused" >&2; failed=1; }
grep -q 'run/Death.cpp:3: OnGameRestart' "$tree/out" ||
    { echo "the event's call is not refused" >&2; failed=1; }
expect pass 'run/Planted.cpp | a reason' 'run/Hero.cpp OnArrowHitEnemy | a reason' \
    'run/Death.cpp OnEnemyDeath OnGameRestart | a reason'

# Without the hero's header the check cannot tell its events: refused.
rm "$tree/creatures/hero/HeroEvents.h"
expect fail 'run/Planted.cpp | a reason' 'run/Hero.cpp OnArrowHitEnemy | a reason' \
    'run/Death.cpp OnEnemyDeath OnGameRestart | a reason'
grep -q 'HeroEvents.h' "$tree/out" || { echo "the missing header is not named" >&2; failed=1; }
exit $failed
