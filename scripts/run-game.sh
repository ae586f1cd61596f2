#!/usr/bin/env bash
# Builds the game and runs it headless. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DQR_BUILD_TESTS=OFF -DQR_BUILD_BENCH=OFF
exec "$root/build/app/quorim_racer" "$@"
