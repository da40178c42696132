#!/usr/bin/env bash
# Installs what is missing, builds the game and its demo game data (release) and starts the game on them.
#   scripts/run-game.sh          the demo data from its folder (GameData/)
#   scripts/run-game.sh --pak    the demo data from its container (GameData.pak)
# Further arguments go to the game. QORV_RUN_BUILD names another build folder, QORV_JOBS the build's jobs.
# Without a display (no DISPLAY or WAYLAND_DISPLAY, as on a CI machine) the game runs headless (SDL's
# offscreen driver on Mesa, no sound device) for QORV_RUN_SECONDS seconds (default 20) with its user
# folders under the build folder, then the script asks it to end (SIGTERM; killed if it has not ended
# QORV_RUN_GRACE seconds later, default 30) and prints the end of its log: the command then succeeds only
# if the game ended with exit code 0 (by itself, or shutting down on the request).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_RUN_BUILD:-$root/build/release}
jobs=${QORV_JOBS:-$(nproc)}
home=home
if [ "${1:-}" = "--pak" ]; then
  home=home-pak
  shift
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORV_BUILD_TESTS=OFF -DQORV_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target SpyGame spygame_demo

game="$build/code/game/SpyGame/SpyGame"
export QORV_HOME="$build/demo/$home"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  exec "$game" "$@"
fi

seconds=${QORV_RUN_SECONDS:-20}
grace=${QORV_RUN_GRACE:-30}
folders="$build/demo/headless-user"
rm -rf "$folders"
mkdir -p "$folders"
echo "run-game: no display; the game runs headless for $seconds s (user folders: $folders)"
status=0
QORV_FOLDER_ROOT="$folders" XDG_RUNTIME_DIR="$folders" QORV_HEADLESS=1 \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 \
  "$root/scripts/run-for.sh" "$seconds" "$grace" "$game" "$@" || status=$?
log=$(find "$folders" -name qorv.log -print -quit)
if [ -n "$log" ]; then
  echo "run-game: the end of its log ($log):"
  tail -n 15 "$log"
  if grep -q "gui:index.agui' parsing finished" "$log"; then
    echo "run-game: the game loaded its resources behind the loading screen and then its main menu"
  fi
fi
echo "run-game: the game ended with exit code $status"
exit "$status"
