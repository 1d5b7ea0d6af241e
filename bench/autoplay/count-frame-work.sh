#!/usr/bin/env bash
# Counts the instructions and allocations of a run frame of the scripted player's winning road
# (seed 7): runs count_frame_work under callgrind, which collects only inside the run's frames
# after its start-up (leaving out the few frames a milestone's screenshot draws, after their
# player's step), then prints the instructions per frame beside the program's allocation
# figures. Needs valgrind and the release build (cmake --build --preset release).
# Usage: bench/autoplay/count-frame-work.sh [COUNT_FRAME_WORK_BINARY]
# KEEP_CALLGRIND_OUT=FILE keeps callgrind's output there (for callgrind_annotate).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$repo/build/release/bench/autoplay/count_frame_work}
[ -x "$bin" ] || { echo "count-frame-work: $bin is not built" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "count-frame-work: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUARN_DATA_DIR="${QUARN_DATA_DIR:-$repo/data}"

valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/callgrind.out" "$bin" >"$work/log" 2>"$work/valgrind.log" || {
  cat "$work/log" "$work/valgrind.log" >&2
  exit 1
}
if [ -n "${KEEP_CALLGRIND_OUT:-}" ]; then cp "$work/callgrind.out" "$KEEP_CALLGRIND_OUT"; fi
grep '^count-frame-work:' "$work/log"
instructions=$(sed -n 's/^totals: \([0-9]*\).*/\1/p; s/^summary: \([0-9]*\).*/\1/p' "$work/callgrind.out" | head -1)
frames=$(sed -n 's/^count-frame-work: run frames collected \([0-9]*\),.*/\1/p' "$work/log")
[ -n "$instructions" ] && [ -n "$frames" ] && [ "$frames" -gt 0 ] ||
  { echo "count-frame-work: no count in the callgrind output" >&2; exit 1; }
echo "count-frame-work: instructions in the run frames $instructions over $frames frames:" \
  "$((instructions / frames)) a frame"
