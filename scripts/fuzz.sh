#!/usr/bin/env bash
# Builds the fuzz preset (clang, ASan + UBSan + libFuzzer) and runs every fuzz target for a short
# bounded time on a copy of its seed corpus under fuzz/corpus/<target>/ (the repository's corpus
# never grows here). Any crash, sanitizer report or leak fails the script; the input that caused
# it is kept under build/fuzz/findings/<target>/.
#   scripts/fuzz.sh                  every target, QUARN_FUZZ_SECONDS (default 20) each
#   scripts/fuzz.sh fuzz_save_text   only the named targets
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${QUARN_FUZZ_SECONDS:-20}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target quarn_fuzzers

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

work="build/fuzz/runs"
findings="build/fuzz/findings"
failed=()
for target in "${targets[@]}"; do
  binary="build/fuzz/fuzz/${target}"
  if [ ! -x "$binary" ]; then
    echo "fuzz: no such target: ${target}" >&2
    failed+=("$target")
    continue
  fi
  rm -rf "${work:?}/${target}"
  mkdir -p "${work}/${target}/corpus" "${findings}/${target}"
  cp -R "fuzz/corpus/${target}/." "${work}/${target}/corpus/"
  echo "fuzz: ${target} for ${seconds} s"
  if ! "$binary" "${work}/${target}/corpus" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="${findings}/${target}/" \
      >"${work}/${target}/log" 2>&1; then
    tail -n 60 "${work}/${target}/log" >&2
    echo "fuzz: ${target} FAILED (log ${work}/${target}/log, input under ${findings}/${target}/)" >&2
    failed+=("$target")
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "${work}/${target}/log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran clean"
