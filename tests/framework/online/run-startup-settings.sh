#!/usr/bin/env bash
# Starts the quarn executable headless with online settings that lack the save cipher's IV or
# the signing secret: it must refuse at once (exit 2) and say which setting is missing and where
# it is read from. Started from another working directory without any settings variable, it
# must find the data folder's own settings and start.
# Usage: run-startup-settings.sh QUARN_BINARY
set -euo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUARN_HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for name in QUARN_CIPHER_IV QUARN_SIGNING_SECRET QUARN_ONLINE_SETTINGS; do unset "$name"; done

fail() {
  echo "run-startup-settings: $*" >&2
  exit 1
}

# Settings file | setting that must be named
cases=(
  '{"signing_secret":"quarn-test-secret1"}|cipher_iv'
  '{"signing_secret":"quarn-test-secret1","cipher_iv":"short"}|cipher_iv'
  '{"cipher_iv":"abcdefghijklmnop"}|signing_secret'
)
for entry in "${cases[@]}"; do
  file_text=${entry%|*}
  key=${entry##*|}
  printf '%s' "$file_text" >"$work/settings.json"
  status=0
  output=$(QUARN_ONLINE_SETTINGS="$work/settings.json" "$binary" --headless --frames 2 2>&1) ||
    status=$?
  echo "$output"
  [ "$status" -eq 2 ] || fail "$file_text: exit $status, expected 2"
  env_name="QUARN_$(tr '[:lower:]' '[:upper:]' <<<"$key")"
  for text in "$key" "$work/settings.json" "$env_name" "--online $key=" "cannot start"; do
    grep -qF -- "$text" <<<"$output" || fail "$file_text: \"$text\" was not printed"
  done
  if grep -qF "headless game ended" <<<"$output"; then fail "$file_text: the game ran"; fi
done

# From another working directory, whose data/ would hold no secrets, without QUARN_DATA_DIR.
mkdir -p "$work/elsewhere/data/online"
printf '{}' >"$work/elsewhere/data/online/settings.json"
status=0
output=$(cd "$work/elsewhere" && env -u QUARN_DATA_DIR "$binary" --headless --frames 2 2>&1) ||
  status=$?
echo "$output"
[ "$status" -ne 2 ] || fail "from another working directory the settings were not found"
grep -qF "headless game ended" <<<"$output" || fail "from another working directory the game did not run"
if grep -qF "Online settings" <<<"$output"; then fail "the data folder's settings were reported bad"; fi
echo "run-startup-settings: passed"
