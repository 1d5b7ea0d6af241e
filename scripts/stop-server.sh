#!/usr/bin/env bash
# Stops the quarn-server that scripts/start-server.sh started with the same PORTS_FILE, and
# removes the file. Does nothing when the file is gone or its process is no longer the server.
# Usage: scripts/stop-server.sh PORTS_FILE
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PORTS_FILE" >&2
  exit 2
fi
ports_file=$1
if [ ! -f "$ports_file" ]; then
  echo "stop-server: no $ports_file; nothing to stop"
  exit 0
fi

pid=$(sed -n 's/^QUARN_SERVER_PID=\([0-9][0-9]*\)$/\1/p' "$ports_file")
# Only the process the file names, and only while it still is quarn-server (pids are reused).
if [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] &&
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "quarn-server"; then
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "stop-server: quarn-server (pid $pid) did not stop; killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  echo "stop-server: stopped quarn-server (pid $pid)"
fi
rm -f "$ports_file"
