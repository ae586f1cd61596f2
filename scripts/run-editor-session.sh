#!/usr/bin/env bash
# Builds the internal variant of the game with the debug editor linked in (build-editor/, through
# ccache when it is installed) and plays a short seeded session against a development backend of
# its own, in which the editor's command line reaches a debug component of each subsystem. Each
# command prints "editor: <command> -> <result>"; the run fails when one finds nothing or fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options="-DQR_IN_GAME_EDITOR=ON"
if command -v ccache >/dev/null 2>&1; then options="$options -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
# A fresh player in a folder of its own, so the session neither reads nor leaves the user's data.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/transcript"
commands=(
  "Utility:UtilityFunctions:showFPS(false)"
  "DataCacheDebug:DataCacheDebug:NewSnapshotName(ci)"
  "DataCacheDebug:DataCacheDebug:SaveSnapshot"
  "DataCacheDebug:DataCacheDebug:RefreshSavedSnapshots"
  "RemoteSettingsCommands:RemoteSettingsCommands:PickedConfigName"
  "RemoteSettingsCommands:RemoteSettingsCommands:ForceConfig"
  "GamePerformanceTrackerCommands:GamePerformanceTrackerCommands:IsPerfUiVisible(true)"
  "LocalNotificationsDebug:LocalNotificationsDebug:ShowTestNotif"
  "PrivacyService:PrivacyCommand:ShowPrivacyManifest"
  "ConsoleCommands:QuorimChecker:LogIds"
  "CrashlyticsBridgeDebug:CrashlyticsBridgeDebug:RecordAndroidException"
)
args=(--fast --seed 7 --races 1 --no-ads --data-dir "$work/data" --backend-db "$work/backend.sqlite")
for c in "${commands[@]}"; do args+=(--editor-command "$c"); done
QR_GAME_BUILD_DIR="$root/build-editor" QR_GAME_CMAKE_OPTIONS="$options" \
  bash "$root/scripts/run-game.sh" "${args[@]}" | tee "$out"
expected=${#commands[@]}
ran=$(grep -c '^editor: ' "$out" || true)
if [ "$ran" -ne "$expected" ]; then
  echo "run-editor-session.sh: $ran of $expected editor commands ran" >&2
  exit 1
fi
if grep -E '^editor: .* -> (no such command|failed: )' "$out" >&2; then
  echo "run-editor-session.sh: an editor command found nothing or failed" >&2
  exit 1
fi
