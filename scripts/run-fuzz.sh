#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# FUZZ_SECONDS (default 60) is the most one target runs; FUZZ_TOTAL_SECONDS (default 240) is shared
# out among the targets, so the whole run stays within it however many targets there are (never
# under FUZZ_MIN_SECONDS, default 5, a target). CI's 30 s a target with ten targets runs 24 s each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
dir="$root/build-fuzz"
CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQR_BUILD_FUZZ=ON -DQR_BUILD_TESTS=OFF -DQR_BUILD_BENCH=OFF
targets=()
for target in "$dir"/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
seconds=${FUZZ_SECONDS:-60}
share=$(( ${FUZZ_TOTAL_SECONDS:-240} / ${#targets[@]} ))
[ "$share" -lt "$seconds" ] && seconds=$share
[ "$seconds" -lt "${FUZZ_MIN_SECONDS:-5}" ] && seconds=${FUZZ_MIN_SECONDS:-5}
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s${seeds:+ (seeded)}"
  "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "$corpus" ${seeds:+"$seeds"}
done
