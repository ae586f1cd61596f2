#!/usr/bin/env bash
# Builds everything and runs every test. SANITIZE=1 builds and runs under ASan and UBSan instead.
# The tests and benchmarks are switched on here whatever configured the build folder before (the
# run command configures the same folder without them), and a run that finds no test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
timeout=120
if [ "${SANITIZE:-0}" = "1" ]; then
  # The sanitizers slow the whole-session tests several times over.
  timeout=300
  dir="$root/build-sanitize"
  bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DQR_SANITIZE=ON -DQR_BUILD_TESTS=ON -DQR_BUILD_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  bash "$root/scripts/build.sh" "$dir" -DQR_SANITIZE=OFF -DQR_BUILD_TESTS=ON -DQR_BUILD_BENCH=ON
fi
cd "$dir"
ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout "$timeout" "$@"
