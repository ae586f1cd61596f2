#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 60), side by side
# (as many at once as there are cores); a crash artifact is left in the fuzz build folder.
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
jobs=$(nproc)
pids=()
names=()
failed=0
wait_one() {
  local pid=${pids[0]} name=${names[0]}
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
  if ! wait "$pid"; then
    echo "fuzz: $name found a fault; the end of its output:" >&2
    tail -n 80 "$dir/$name.log" >&2
    failed=1
  fi
}
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s${seeds:+ (seeded)}"
  (cd "$dir" && "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "$corpus" ${seeds:+"$seeds"}) \
    >"$dir/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  [ ${#pids[@]} -ge "$jobs" ] && wait_one
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done
[ "$failed" -eq 0 ] && echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a fault"
exit "$failed"
