#!/usr/bin/env bash
# Starts the built game from build/release with the environment it expects.
set -euo pipefail
cd "$(dirname "$0")/.."
export QUARN_DATA_DIR="${QUARN_DATA_DIR:-$PWD/data}"
headless=0
for arg in "$@"; do
  if [ "$arg" = "--headless" ]; then headless=1; fi
done
if [ $headless -eq 1 ]; then
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fi
exec ./build/release/quarn "$@"
