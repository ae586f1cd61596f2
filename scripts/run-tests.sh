#!/usr/bin/env bash
# Builds everything and runs every test. SANITIZE=1 builds and runs under ASan and UBSan instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
if [ "${SANITIZE:-0}" = "1" ]; then
  dir="$root/build-sanitize"
  bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DQR_SANITIZE=ON -DQR_BUILD_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  bash "$root/scripts/build.sh" "$dir"
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)" --timeout 120 "$@"
