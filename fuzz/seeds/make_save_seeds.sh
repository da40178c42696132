#!/usr/bin/env bash
# Makes the seeds of the saved-game fuzz target in fuzz/corpus/savegame: saves of the demo's puzzle case
# "02" written by the real game (make_save_seeds.cpp), in the test command's tree (build/check, or the
# tree QORV_TEST_BUILD names). Seeds already there are kept; delete one to make it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QORV_TEST_BUILD:-$root/build/check}
cmake --build "$build" -j "${QORV_JOBS:-3}" --target make_save_seeds
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 QORV_HEADLESS=1 LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=0
"$build/tests/game/make_save_seeds" "$root"
