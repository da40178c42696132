#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs all tests through CTest. Usage: scripts/test.sh [extra ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_TEST_BUILD:-$root/build/test}
jobs=${QORV_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DQORV_SANITIZE=ON -DQORV_WERROR=ON -DQORV_BUILD_TESTS=ON -DQORV_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

# Extra checks in builds of their own; the CTest summary closes the run.
"$root/tests/qorv/resources_manager/run_tsan.sh" "$root" # the loading threads under ThreadSanitizer
"$root/scripts/fuzz.sh" # the file readers (containers, ini, archives, scripts, JNG, room files, room objects files, items files, GUI layouts and regions, event scripts, pictures, masks, fonts, sounds, Theora video, animations, particle systems and groups, trajectories, video side files and subtitles) under libFuzzer, a bounded time each

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# LeakSanitizer's scan of thread-local blocks can crash on those the GL driver's libraries allocate (it
# misreads their table), failing a program that drew: scan without thread-local storage.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0:use_tls=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Mesa draws on the calling thread: no llvmpipe worker threads for LeakSanitizer to stop at exit.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export QORV_HEADLESS=1
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
