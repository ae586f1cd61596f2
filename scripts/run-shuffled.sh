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
pids=()
for exe in "${exes[@]}"; do
  "$exe" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$exe.shuffled.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!exes[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "shuffled: $(basename "${exes[$i]}") failed (seed $seed); the end of its output:" >&2
    tail -n 60 "${exes[$i]}.shuffled.log" >&2
    failed=$((failed + 1))
  fi
done
echo "shuffled: ${#exes[@]} test executables run whole, $failed of them failing"
[ "$failed" -eq 0 ]
