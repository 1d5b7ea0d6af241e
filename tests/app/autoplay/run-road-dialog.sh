#!/usr/bin/env bash
# The scripted player's road against a configuration host that refuses connections: the login
# shows its retry dialog, which the player has no answer for, so the road stops at once and
# says what the dialog shows instead of waiting until it is killed.
# Usage: run-road-dialog.sh QUARN_BINARY QUARN_SERVER_BINARY
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_HOME="$home" QUARN_GAME_BIN=$1 QUARN_SERVER_BIN=$2

fail() {
  echo "run-road-dialog: $*" >&2
  exit 1
}

# Port 1 of the loopback: nothing listens there, the connection is refused at once.
status=0
output=$("$repo/scripts/run-game.sh" --headless --seed 7 --online config_host=http://127.0.0.1:1 \
  2>&1) || status=$?
echo "$output"
[ "$status" -ne 0 ] || fail "the road passed without a configuration host"
line=$(grep '^quarn: autoplay: stopped: the game shows a dialog the player has no answer for: ' \
  <<<"$output") || fail "the road did not stop at the dialog"
grep -qF '(buttons "Retry")' <<<"$line" || fail "the stop does not name the dialog's button"
grep -qF 'quarn: autoplay: road failed: the game shows a dialog' <<<"$output" ||
  fail "the road's failure does not name the dialog"
if grep -q '^quarn: autoplay: lobby (frame' <<<"$output"; then fail "the login reached the lobby"; fi
