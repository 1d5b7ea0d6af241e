#!/usr/bin/env bash
# Where the run frames of the scripted player's winning road (seed 7) allocate: runs
# count_frame_work under callgrind, which names each operator new by its five callers, and
# prints the call chains that allocate most, with their counts per collected frame.
# Usage: bench/engine_core/allocation-sites.sh [heavy] [ROWS]
#   heavy: only the undrawn frames at or above the 99th percentile of allocations (found by a
#   first run without valgrind; the road is seeded, so the frames are the same ones).
# Needs valgrind and the release build (cmake --build --preset release).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
bin=$repo/build/release/bench/autoplay/count_frame_work
[ -x "$bin" ] || { echo "allocation-sites: $bin is not built" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "allocation-sites: valgrind is not installed" >&2; exit 1; }
mode=${1:-all}
rows=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUARN_DATA_DIR="${QUARN_DATA_DIR:-$repo/data}"

if [ "$mode" = heavy ]; then
  COUNT_FRAME_WORK_LIST="$work/frames" "$bin" >"$work/list.log" 2>&1
  count=$(wc -l <"$work/frames")
  threshold=$(sort -k2,2n "$work/frames" | awk -v at=$((count * 99 / 100 + 1)) 'NR == at { print $2 }')
  awk -v min="$threshold" '$2 >= min { print $1 }' "$work/frames" >"$work/only"
  echo "allocation-sites: $(wc -l <"$work/only") frames with $threshold allocations or more"
  export COUNT_FRAME_WORK_ONLY="$work/only"
fi
valgrind --tool=callgrind --collect-atstart=no --separate-callers5='operator new*' \
  --callgrind-out-file="$work/callgrind.out" "$bin" >"$work/log" 2>"$work/valgrind.log" || {
  cat "$work/log" "$work/valgrind.log" >&2
  exit 1
}
frames=$(sed -n 's/^count-frame-work: run frames collected \([0-9]*\),.*/\1/p' "$work/log")
# callgrind writes a name once as "(id) name" and then as "(id)"; each call line follows the
# "cfn=" of its callee.
awk -v frames="$frames" -v rows="$rows" '
  function name(text,   id) {
    if (match(text, /^\([0-9]+\)/)) {
      id = substr(text, 2, RLENGTH - 2)
      if (length(text) > RLENGTH) { names[id] = substr(text, RLENGTH + 2) }
      return names[id]
    }
    return text
  }
  /^fn=/ { name(substr($0, 4)) }
  /^cfn=/ { callee = name(substr($0, 5)) }
  /^calls=/ {
    if (index(callee, "operator new") == 1) { split(substr($1, 7), n, " "); sites[callee] += n[1]; total += n[1] }
    callee = ""
  }
  END {
    printf "allocation-sites: %d allocations in %d frames, %.2f a frame\n", total, frames, total / frames
    for (site in sites) {
      chain = site; gsub(/\(anonymous namespace\)/, "{anon}", chain); sub(/^[^\x27]*\x27/, "", chain); gsub(/\([^\x27]*/, "", chain); gsub(/\x27/, " < ", chain)
      printf "%9d %8.3f  %s\n", sites[site], sites[site] / frames, chain
    }
  }' "$work/callgrind.out" | { IFS= read -r head; echo "$head"; sort -k1,1nr | head -n "$rows"; }
