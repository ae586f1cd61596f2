#!/usr/bin/env bash
# Builds the game and runs it headless against a development backend of its own. Extra arguments go
# to the game; without any, it plays one day of a player's life in virtual time (--days 1).
#   --backend-db FILE  the backend's database (default: dev-backend.sqlite in the user's data
#                      directory, beside the game's data folder, so it outlives that folder)
#   --offline          no backend: the game plays offline
# The backend listens on a free port of 127.0.0.1 and stops when the game ends. On the frame clock
# (--fast or --days) it keeps the game's date through a clock file, and a --seed given to the game
# seeds its account ids too, so that a seeded run replays the same.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# QR_GAME_BUILD_DIR and QR_GAME_CMAKE_OPTIONS build another variant (the editor session's).
build=${QR_GAME_BUILD_DIR:-$root/build}
# shellcheck disable=SC2086
bash "$root/scripts/build.sh" "$build" -DQR_BUILD_TESTS=OFF -DQR_BUILD_BENCH=OFF ${QR_GAME_CMAKE_OPTIONS:-}

data_home=${XDG_DATA_HOME:-${HOME:-.}/.local/share}
db="$data_home/dev-backend.sqlite"
offline=0
virtual=0
seed=""
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --offline) offline=1; game_args+=("--offline") ;;
    --fast|--days|--days=*) virtual=1; game_args+=("$1") ;;
    --seed)
      [ $# -ge 2 ] || { echo "run-game.sh: --seed needs a value" >&2; exit 2; }
      seed=$2; game_args+=("$1" "$2"); shift ;;
    --seed=*) seed=${1#--seed=}; game_args+=("$1") ;;
    --backend-db)
      [ $# -ge 2 ] || { echo "run-game.sh: --backend-db needs a file" >&2; exit 2; }
      db=$2; shift ;;
    --backend-db=*) db=${1#--backend-db=} ;;
    *) game_args+=("$1") ;;
  esac
  shift
done
if [ ${#game_args[@]} -eq 0 ] || { [ $offline -eq 1 ] && [ ${#game_args[@]} -eq 1 ]; }; then
  game_args+=(--days 1)
  virtual=1
fi

if [ $offline -eq 1 ]; then
  exec "$build/app/quorim_racer" "${game_args[@]}"
fi

mkdir -p "$(dirname "$db")"
work=$(mktemp -d)
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

backend_args=(--port 0 --port-file "$work/port" --db "$db" --quiet)
if [ $virtual -eq 1 ]; then
  backend_args+=(--clock-file "$work/clock")
  game_args+=(--clock-file "$work/clock")
fi
if [ -n "$seed" ]; then backend_args+=(--seed "$seed"); fi
"$build/tools/quorim_dev_backend" "${backend_args[@]}" >"$work/backend.log" 2>&1 &
backend_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/port" ] && break
  if ! kill -0 "$backend_pid" 2>/dev/null; then
    cat "$work/backend.log" >&2
    echo "run-game.sh: the development backend did not start" >&2
    exit 1
  fi
  sleep 0.1
done
[ -s "$work/port" ] || { echo "run-game.sh: the development backend did not start" >&2; exit 1; }
port=$(cat "$work/port")
set +e
"$build/app/quorim_racer" --backend "http://127.0.0.1:$port" "${game_args[@]}"
status=$?
set -e
exit $status
