#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh BUILD_DIR [extra cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# A compiler cache, when installed, lets the several build folders (plain, editor, sanitizer) share
# what they compile alike.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the tree are hashed relative to it, and the build folder's name is not hashed.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S "$root" -B "$dir" -G Ninja -DQR_WERROR=$werror "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
