#!/usr/bin/env bash
# Installs what is missing, builds the game and its demo game data (release) and starts the game on them.
#   scripts/run-game.sh          the demo data from its folder (GameData/)
#   scripts/run-game.sh --pak    the demo data from its container (GameData.pak)
# Further arguments go to the game. QORV_RUN_BUILD names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_RUN_BUILD:-$root/build/release}
home=home
if [ "${1:-}" = "--pak" ]; then
  home=home-pak
  shift
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORV_BUILD_TESTS=OFF -DQORV_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target SpyGame spygame_demo

export QORV_HOME="$build/demo/$home"
exec "$build/code/game/SpyGame/SpyGame" "$@"
