# Sourced by the layer check's own tests: a scratch tree removed at exit, put FILE TEXT to write
# one of its files (printf escapes), and fail MESSAGE to stop with the check's last output.
# Takes the caller's arguments: CMAKE_COMMAND CHECK_SCRIPT (as $cmake and $check).
cmake=$1
check=$2
name=$(basename "$0" .sh)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
output=""

put() {
  mkdir -p "$(dirname "$root/$1")"
  printf '%b' "$2" >"$root/$1"
}

fail() {
  echo "$name: $*" >&2
  echo "$output" >&2
  exit 1
}
