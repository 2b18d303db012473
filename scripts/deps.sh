#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need. Safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config
  libbox2d-dev libpolyclipping-dev libsdl2-dev libgles-dev libegl-dev libgl-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
