# Functions that start and stop the local stand-in server (quarn-server); sourced, not run, by
# scripts/start-server.sh, scripts/stop-server.sh and scripts/run-game.sh.
#
# A script that sources this file and starts the server keeps it as its own child: once the
# server has exited, `wait` reaps it at once, so stopping it takes as long as the server takes to
# stop. A server started by another process (start-server.sh, which exits) is reaped by whoever
# inherits it, maybe only much later; until then it lingers as a zombie, which signal 0 still
# reaches, so a stopped server is recognised by its state, not by `kill -0`.

# Whether the process is running: neither gone nor a zombie awaiting its reaping.
local_server_running() {
  local stat state
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  # The state follows the command name, which is in parentheses and may hold spaces.
  state=${stat##*) }
  state=${state%% *}
  [ "$state" != Z ] && [ "$state" != X ]
}

# Waits about SECONDS without starting a process (the loops below run in the game's start and
# stop): a read with a timeout on a pipe of this shell's that nobody writes.
local_server_nap() {
  if [ -z "${LOCAL_SERVER_NAP_FD:-}" ]; then
    exec {LOCAL_SERVER_NAP_FD}<> <(:)
  fi
  read -r -t "$1" -u "$LOCAL_SERVER_NAP_FD" _ || true
}

# The value of KEY in a ports file (read, never sourced).
local_server_value() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    if [ "${line%%=*}" = "$2" ]; then
      printf '%s\n' "${line#*=}"
    fi
  done <"$1"
}

# Reads a ports file once, in this shell: sets LOCAL_SERVER_PORTS_PID, LOCAL_SERVER_HTTP_PORT,
# LOCAL_SERVER_NTP_PORT and LOCAL_SERVER_URL (empty when the file lacks them).
local_server_read() {
  local line
  LOCAL_SERVER_PORTS_PID="" LOCAL_SERVER_HTTP_PORT="" LOCAL_SERVER_NTP_PORT="" LOCAL_SERVER_URL=""
  while IFS= read -r line; do
    case $line in
      QUARN_SERVER_PID=*) LOCAL_SERVER_PORTS_PID=${line#*=} ;;
      QUARN_SERVER_HTTP_PORT=*) LOCAL_SERVER_HTTP_PORT=${line#*=} ;;
      QUARN_SERVER_NTP_PORT=*) LOCAL_SERVER_NTP_PORT=${line#*=} ;;
      QUARN_SERVER_URL=*) LOCAL_SERVER_URL=${line#*=} ;;
    esac
  done <"$1"
}

# Starts BIN on free loopback ports in the background, writing PORTS_FILE (its ports as
# KEY=VALUE lines) and PORTS_FILE.log (its output), and returns once its time service answers;
# LOCAL_SERVER_PID is its process id. Returns 1, with the reason on stderr, when it does not
# start within 10 s. With LOCAL_SERVER_DETACH=1 the server ignores the terminal's hangup, for a
# caller that leaves it running when it exits.
# Usage: local_server_start PORTS_FILE BIN [quarn-server options...]
local_server_start() {
  local ports_file=$1 bin=$2
  shift 2
  local log="$ports_file.log" pid http_port ntp_port status_line answered=0 _
  mkdir -p "$(dirname "$ports_file")"
  rm -f "$ports_file"
  if [ "${LOCAL_SERVER_DETACH:-0}" = 1 ]; then
    nohup "$bin" --ports-file "$ports_file" "$@" >"$log" 2>&1 </dev/null &
  else
    "$bin" --ports-file "$ports_file" "$@" >"$log" 2>&1 </dev/null &
  fi
  pid=$!
  LOCAL_SERVER_PID=$pid

  # The server writes the ports file once both ports are bound and it is serving; looked for
  # every millisecond, for up to 10 s.
  local tries
  for ((tries = 0; tries < 10000; tries++)); do
    if [ -s "$ports_file" ]; then
      break
    fi
    if ! local_server_running "$pid"; then
      echo "start-server: quarn-server exited at start-up:" >&2
      cat "$log" >&2
      return 1
    fi
    local_server_nap 0.001
  done
  if [ ! -s "$ports_file" ]; then
    echo "start-server: quarn-server did not start within 10 s; see $log" >&2
    kill "$pid" 2>/dev/null || true
    return 1
  fi

  local_server_read "$ports_file"
  http_port=$LOCAL_SERVER_HTTP_PORT
  ntp_port=$LOCAL_SERVER_NTP_PORT

  # Ask the time service once, so that "started" means "answers" (up to 5 s).
  for ((tries = 0; tries < 5000; tries++)); do
    # Braced: a redirection written on exec itself would stay on the shell (stderr lost).
    if { exec 3<>"/dev/tcp/127.0.0.1/$http_port"; } 2>/dev/null; then
      printf 'GET /api/Time/current/zone?timeZone=UTC HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
      status_line=""
      read -r -t 5 status_line <&3 || true
      exec 3<&- 3>&-
      if [[ $status_line == HTTP/1.1\ 200* ]]; then
        answered=1
        break
      fi
    fi
    local_server_nap 0.001
  done
  if [ $answered -ne 1 ]; then
    echo "start-server: quarn-server does not answer on port $http_port; see $log" >&2
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  echo "start-server: quarn-server (pid $pid) http=127.0.0.1:$http_port ntp=127.0.0.1:$ntp_port"
}

# Stops the quarn-server that PORTS_FILE names (only while that process still is quarn-server:
# pids are reused) and removes the file: TERM, then KILL when it has not stopped within 5 s.
# Returns as soon as it has exited; a child of this shell is reaped too.
# Usage: local_server_stop PORTS_FILE
local_server_stop() {
  local ports_file=$1 pid tries
  local -a command=()
  if [ ! -f "$ports_file" ]; then
    echo "stop-server: no $ports_file; nothing to stop"
    return 0
  fi
  local_server_read "$ports_file"
  pid=$LOCAL_SERVER_PORTS_PID
  if [[ ! $pid =~ ^[0-9]+$ ]]; then
    pid=""
  fi
  if [ -n "$pid" ]; then
    { mapfile -d '' command <"/proc/$pid/cmdline"; } 2>/dev/null || true
  fi
  if [ -n "$pid" ] && local_server_running "$pid" && [[ "${command[*]}" == *quarn-server* ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    # Looked at every millisecond, for up to 5 s.
    for ((tries = 0; tries < 5000; tries++)); do
      if ! local_server_running "$pid"; then
        break
      fi
      local_server_nap 0.001
    done
    if local_server_running "$pid"; then
      echo "stop-server: quarn-server (pid $pid) did not stop; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
    # Reaps it when it is this shell's child (else wait says it is not, which is harmless).
    wait "$pid" 2>/dev/null || true
    echo "stop-server: stopped quarn-server (pid $pid)"
  fi
  rm -f "$ports_file"
}
