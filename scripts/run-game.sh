#!/usr/bin/env bash
# Starts the local stand-in server, then the built game from build/release pointed at it, and
# stops the server when the game ends. Arguments go to the game. QUARN_GAME_BIN and
# QUARN_SERVER_BIN run other builds of the two programs (the end-to-end tests use the test
# build's).
set -euo pipefail
cd "$(dirname "$0")/.."
export QUARN_DATA_DIR="${QUARN_DATA_DIR:-$PWD/data}"
export QUARN_HOME="${QUARN_HOME:-$HOME/.local/share/quarn}"
[ -d "$QUARN_HOME" ] || mkdir -p "$QUARN_HOME"

headless=0
career=0
leg=0
previous=""
for arg in "$@"; do
  if [ "$arg" = "--headless" ]; then headless=1; fi
  if [ "$previous" = "--road" ] && [ "$arg" = "career" ]; then career=1; fi
  if [ "$arg" = "--leg" ]; then leg=1; fi
  previous=$arg
done
# The career is three starts of the game on one player folder: its driver plays them.
if [ $career -eq 1 ] && [ $leg -eq 0 ]; then
  exec ./scripts/career-road.sh "$@"
fi
if [ $headless -eq 1 ]; then
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fi

# The server is this script's own child, so that stopping it at the end returns the moment it
# has exited (see scripts/local-server.sh).
. scripts/local-server.sh
server_bin=${QUARN_SERVER_BIN:-build/release/tools/server/quarn-server}
if [ ! -x "$server_bin" ]; then
  echo "run-game: $server_bin is not built (cmake --build --preset release)" >&2
  exit 1
fi
ports_file="$QUARN_HOME/server/ports.env"
stop_server() { local_server_stop "$ports_file" >/dev/null || true; }
trap stop_server EXIT
# QUARN_SERVER_TIME_OFFSET (seconds) runs the local server's clock, the game's trusted time,
# ahead of the system clock: the career's later days.
local_server_start "$ports_file" "$server_bin" --db "$QUARN_HOME/server/server.db" \
  --time-offset "${QUARN_SERVER_TIME_OFFSET:-0}"

# The chosen ports (KEY=VALUE lines; read, never sourced).
local_server_read "$ports_file"
export QUARN_CONFIG_HOST="$LOCAL_SERVER_URL"
export QUARN_TIME_SERVICE="$LOCAL_SERVER_URL"
export QUARN_NTP_HOST=127.0.0.1
export QUARN_NTP_PORT="$LOCAL_SERVER_NTP_PORT"
# The local attribution sink accepts any key; a deployment sets its own.
export QUARN_ATTRIBUTION_DEV_KEY="${QUARN_ATTRIBUTION_DEV_KEY:-localattributiondevkey}"

"${QUARN_GAME_BIN:-./build/release/quarn}" "$@"
