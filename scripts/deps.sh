#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, only when one is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
  fonts-dejavu-core fonts-droid-fallback
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev ca-certificates libsqlite3-dev
  libglm-dev libfmt-dev libcli11-dev libcpp-httplib-dev libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev  # only the physics benchmark links it, to compare against
  clang-14 libclang-rt-14-dev  # the fuzz targets
  xvfb xauth
)

# ./play runs this before every start, so it must be quick. Once every package was found, a
# stamp remembers it; while neither this script nor dpkg's database (which every install and
# removal rewrites) has changed since, nothing can be missing and dpkg is not asked.
stamp_dir="$(cd "$(dirname "$0")/.." && pwd)/build"
stamp="$stamp_dir/.deps-installed"
dpkg_status=/var/lib/dpkg/status
if [ -f "$stamp" ] && [ "$stamp" -nt "$0" ] && [ "$stamp" -nt "$dpkg_status" ]; then
  exit 0
fi
remember_installed() {
  mkdir -p "$stamp_dir" 2>/dev/null && touch "$stamp" 2>/dev/null || true
}

# One query for all of them; a package dpkg has never heard of is absent from its answer.
declare -A installed=()
while read -r pkg status; do
  if [ "$status" = "install ok installed" ]; then
    installed[$pkg]=1
  fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for pkg in "${PACKAGES[@]}"; do
  if [ -z "${installed[$pkg]:-}" ]; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  remember_installed
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
remember_installed
