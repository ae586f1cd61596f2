#!/usr/bin/env bash
# Builds the game and runs it headless. Extra arguments go to the game; without any, it plays three
# races on the frame clock (--fast --races 3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DQR_BUILD_TESTS=OFF -DQR_BUILD_BENCH=OFF
if [ $# -eq 0 ]; then set -- --fast --races 3; fi
exec "$root/build/app/quorim_racer" "$@"
