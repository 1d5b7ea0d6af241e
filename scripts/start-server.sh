#!/usr/bin/env bash
# Starts the local stand-in server (quarn-server) in the background on free loopback ports,
# waits until it answers, and writes its ports to PORTS_FILE as KEY=VALUE lines:
#   QUARN_SERVER_PID, QUARN_SERVER_HOST, QUARN_SERVER_HTTP_PORT, QUARN_SERVER_NTP_PORT,
#   QUARN_SERVER_URL, QUARN_CONFIG_URL, QUARN_TIME_URL
# Usage: scripts/start-server.sh PORTS_FILE [-- quarn-server options...]
# The server's output goes to PORTS_FILE.log. QUARN_PRESET picks the build folder (default
# release); QUARN_SERVER_BIN overrides the program's path. scripts/stop-server.sh stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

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

# The value of KEY in the ports file (read, never sourced).
read_key() {
  sed -n "s/^$1=//p" "$ports_file"
}

mkdir -p "$(dirname "$ports_file")"
rm -f "$ports_file"
log="$ports_file.log"
export QUARN_DATA_DIR="${QUARN_DATA_DIR:-$PWD/data}"
nohup "$bin" --ports-file "$ports_file" "$@" >"$log" 2>&1 </dev/null &
pid=$!

# The server writes the ports file once both ports are bound and it is serving.
for _ in $(seq 1 100); do
  if [ -s "$ports_file" ]; then
    break
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "start-server: quarn-server exited at start-up:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$ports_file" ]; then
  echo "start-server: quarn-server did not start within 10 s; see $log" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi

http_port=$(read_key QUARN_SERVER_HTTP_PORT)
ntp_port=$(read_key QUARN_SERVER_NTP_PORT)

# Ask the time service once, so that "started" means "answers".
answered=0
for _ in $(seq 1 50); do
  if exec 3<>"/dev/tcp/127.0.0.1/$http_port" 2>/dev/null; then
    printf 'GET /api/Time/current/zone?timeZone=UTC HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
    status_line=""
    read -r -t 5 status_line <&3 || true
    exec 3<&- 3>&-
    if [[ $status_line == HTTP/1.1\ 200* ]]; then
      answered=1
      break
    fi
  fi
  sleep 0.1
done
if [ $answered -ne 1 ]; then
  echo "start-server: quarn-server does not answer on port $http_port; see $log" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi

echo "start-server: quarn-server (pid $pid) http=127.0.0.1:$http_port ntp=127.0.0.1:$ntp_port"
