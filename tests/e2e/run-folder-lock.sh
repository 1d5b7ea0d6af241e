#!/usr/bin/env bash
# A game started on a player folder that another process holds says so and exits non-zero,
# and leaves the holder's save alone.
# Usage: run-folder-lock.sh QUARN_BINARY
set -euo pipefail
binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_HOME="$home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# flock(1) takes the same lock a running game holds on its folder, for the life of the command.
status=0
output=$(flock "$home/quarn.lock" "$binary" --headless --frames 10 2>&1) || status=$?
echo "$output"
if [ "$status" -eq 0 ]; then
  echo "run-folder-lock: the second game ran on a held folder" >&2
  exit 1
fi
if ! grep -qF "quarn: the player folder $home is in use by another game" <<<"$output"; then
  echo "run-folder-lock: the second game did not say the folder is in use" >&2
  exit 1
fi
if [ -e "$home/prefs.db" ]; then
  echo "run-folder-lock: the second game opened the save" >&2
  exit 1
fi
