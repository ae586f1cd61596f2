#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks use. Safe to run twice.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsimdjson-dev libboost-json1.81-dev
  libgmp-dev libssl-dev openssl libcurl4-openssl-dev libcpp-httplib-dev
  libsqlite3-dev libcrypt-dev libpng-dev zlib1g-dev libicu-dev
  libcli11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
