#!/usr/bin/env bash
# Starts the local stand-in server (quarn-server) in the background on free loopback ports,
# waits until it answers, and writes its ports to PORTS_FILE as KEY=VALUE lines:
#   QUARN_SERVER_PID, QUARN_SERVER_HOST, QUARN_SERVER_HTTP_PORT, QUARN_SERVER_NTP_PORT,
#   QUARN_SERVER_URL, QUARN_CONFIG_URL, QUARN_TIME_URL
# Usage: scripts/start-server.sh PORTS_FILE [-- quarn-server options...]
# The server's output goes to PORTS_FILE.log. QUARN_PRESET picks the build folder (default
# release); QUARN_SERVER_BIN overrides the program's path. scripts/stop-server.sh stops it.
# The server outlives this script; a script that starts and stops it itself (run-game.sh) uses
# the functions of scripts/local-server.sh, so that it stays its child.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/local-server.sh

if [ $# -lt 1 ]; then
  echo "usage: $0 PORTS_FILE [-- quarn-server options...]" >&2
  exit 2
fi
ports_file=$1
shift
if [ "${1:-}" = "--" ]; then
  shift
fi

preset=${QUARN_PRESET:-release}
bin=${QUARN_SERVER_BIN:-build/$preset/tools/server/quarn-server}
if [ ! -x "$bin" ]; then
  echo "start-server: $bin is not built (cmake --build --preset $preset)" >&2
  exit 1
fi

export QUARN_DATA_DIR="${QUARN_DATA_DIR:-$PWD/data}"
LOCAL_SERVER_DETACH=1 local_server_start "$ports_file" "$bin" "$@"
