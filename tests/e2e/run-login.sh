#!/usr/bin/env bash
# Plays the game headless against the local stand-in server, as ./play --headless does, in a
# fresh player folder: the login must print its status texts and reach the lobby.
# Usage: run-login.sh QUARN_BINARY QUARN_SERVER_BINARY
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_HOME="$home" QUARN_GAME_BIN=$1 QUARN_SERVER_BIN=$2

status=0
output=$("$repo/scripts/run-game.sh" --headless --frames 3000 2>&1) || status=$?
echo "$output"
if [ "$status" -ne 0 ]; then
  echo "run-login: the game exited with $status" >&2
  exit 1
fi
for text in "Downloading main config from S3..." "Checking version..." "Fetch Server Time..." \
  "Server is online!" "Init Resources..." "Loading user data..." "Init AD..." \
  "Login Successful!" "quarn: entered the lobby"; do
  if ! grep -qF "$text" <<<"$output"; then
    echo "run-login: \"$text\" was not printed" >&2
    exit 1
  fi
done
# Authored data and assets are complete: a clean login reports no console error.
if grep -q '^\[error\]' <<<"$output"; then
  echo "run-login: the login printed console errors" >&2
  exit 1
fi
if [ ! -s "$home/screenshots/game.png" ]; then
  echo "run-login: no screenshot game.png was written" >&2
  exit 1
fi
