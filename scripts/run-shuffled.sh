#!/usr/bin/env bash
# Runs every test executable of a build folder once whole, in a shuffled order, so that a test that
# passes only in its own process (ctest runs one test per process) or only after another one shows.
# The executables run side by side. The seed is fixed unless SHUFFLE_SEED is given, so a failure
# replays.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
seed=${SHUFFLE_SEED:-1229}
cd "$root"
exes=()
for exe in "$dir"/tests/tests_*; do
  [ -f "$exe" ] && [ -x "$exe" ] && exes+=("$exe")
done
[ ${#exes[@]} -gt 0 ] || { echo "shuffled: no test executable in $dir" >&2; exit 1; }
# The executable tests each run the game for seconds: they go in a few shards side by side (each
# shard still one process, in a shuffled order); every other executable runs whole.
pids=()
logs=()
for exe in "${exes[@]}"; do
  shards=1
  [ "$(basename "$exe")" = tests_app ] && shards=4
  for ((i = 0; i < shards; i++)); do
    log="$exe.shuffled.$i.log"
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      "$exe" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1 &
    pids+=($!)
    logs+=("$log")
  done
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "shuffled: $(basename "${logs[$i]}" .log) failed (seed $seed); the end of its output:" >&2
    tail -n 60 "${logs[$i]}" >&2
    failed=$((failed + 1))
  fi
done
echo "shuffled: ${#exes[@]} test executables run whole, $failed runs failing"
[ "$failed" -eq 0 ]
