#!/usr/bin/env bash
# Runs the quarn executable headless in a fresh player folder and checks that it ends well,
# wrote its screenshot and printed its summary line.
# Usage: run-headless.sh QUARN_BINARY EXPECTED_SUMMARY_PREFIX SCREENSHOT_NAME [quarn options...]
set -euo pipefail
binary=$1
expected=$2
shot=$3
shift 3

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_HOME="$home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

output=$("$binary" --headless "$@" 2>&1)
echo "$output"
if ! grep -q "^$expected" <<<"$output"; then
  echo "run-headless: the summary line \"$expected...\" is missing" >&2
  exit 1
fi
if [ ! -s "$home/screenshots/$shot" ]; then
  echo "run-headless: no screenshot $shot was written" >&2
  exit 1
fi
