#!/bin/sh
# The hand-raised event check against trees of its own: a planted violation is refused, an
# allowed one with its reason passes, an entry without a reason and a stale entry are refused.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tests/run"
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
exit $failed
