#!/usr/bin/env bash
# Stops the quarn-server that scripts/start-server.sh started with the same PORTS_FILE, and
# removes the file; returns as soon as the server has exited. Does nothing when the file is gone
# or its process is no longer the server.
# Usage: scripts/stop-server.sh PORTS_FILE
set -euo pipefail
. "$(dirname "$0")/local-server.sh"

if [ $# -ne 1 ]; then
  echo "usage: $0 PORTS_FILE" >&2
  exit 2
fi
local_server_stop "$1"
