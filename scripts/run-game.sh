#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the game on the demo game data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_RUN_BUILD:-$root/build/release}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORV_BUILD_TESTS=OFF -DQORV_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

game="$build/code/game/SpyGame/SpyGame"
if [ ! -x "$game" ]; then
  echo "run-game: the game program is not part of this build yet; the engine libraries were built." >&2
  exit 1
fi
exec "$game" "$@"
