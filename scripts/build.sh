#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh BUILD_DIR [extra cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$dir" -G Ninja -DQR_WERROR=$werror "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
