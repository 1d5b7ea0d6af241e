#!/usr/bin/env bash
# Stopping the local server: a stopped server that nobody has reaped yet (a zombie, which
# signal 0 still reaches) counts as stopped, a server this shell started is reaped by the stop,
# and the scripts that start a server for another process to stop leave none behind.
# Usage: run-server-stop.sh QUARN_SERVER_BINARY
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUARN_SERVER_BIN=$1
. "$repo/scripts/local-server.sh"

fail() {
  echo "run-server-stop: $*" >&2
  exit 1
}

# A process that has exited and that its parent does not reap (bash reaps its own children as
# they exit: the parent here is a sleep that the shell became after starting it).
# The child outlives the exec, so that bash is gone before it could reap it.
exec {pids}< <(bash -c 'sleep 0.3 & echo "$! $$"; exec sleep 60 >/dev/null 2>&1')
read -r zombie parent <&"$pids"
exec {pids}<&-
trap 'kill "$parent" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 1 1000); do
  [ "$(sed 's/.*) \([A-Z]\).*/\1/' "/proc/$zombie/stat")" = Z ] && break
  sleep 0.01
done
[ "$(sed 's/.*) \([A-Z]\).*/\1/' "/proc/$zombie/stat")" = Z ] || fail "no zombie to check"
kill -0 "$zombie" || fail "signal 0 does not reach the zombie (nothing to check)"
if local_server_running "$zombie"; then fail "a zombie counts as running"; fi
local_server_running "$parent" || fail "a sleeping process does not count as running"
kill "$parent"

# Started by this shell: stopped, reaped, its ports file removed.
local_server_start "$home/child.env" "$QUARN_SERVER_BIN" --db "$home/child.db" >/dev/null
pid=$LOCAL_SERVER_PID
local_server_running "$pid" || fail "the started server is not running"
local_server_stop "$home/child.env" >/dev/null
[ ! -e "/proc/$pid" ] || fail "the stopped server is left unreaped"
[ ! -e "$home/child.env" ] || fail "the ports file is left behind"

# Started by start-server.sh, which exits: stop-server.sh stops it.
"$repo/scripts/start-server.sh" "$home/other.env" -- --db "$home/other.db" >/dev/null
pid=$(local_server_value "$home/other.env" QUARN_SERVER_PID)
local_server_running "$pid" || fail "the server start-server.sh started is not running"
"$repo/scripts/stop-server.sh" "$home/other.env" >/dev/null
if local_server_running "$pid"; then fail "stop-server.sh returned with the server running"; fi
[ ! -e "$home/other.env" ] || fail "stop-server.sh left the ports file behind"
echo "run-server-stop: passed"
