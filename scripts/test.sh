#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs the
# loading threads under ThreadSanitizer and every fuzz target for a bounded time, then all tests through
# CTest; prints how long each phase took at the end. Usage: scripts/test.sh [extra ctest arguments]
# A failed undefined-behaviour check traps (QORV_SANITIZE_TRAP): the stack trace names its line; configure
# the tree with -DQORV_SANITIZE_TRAP=OFF for the sanitizer's description of the fault.
#
# QORV_TEST_TREES chooses the builds:
#   clang (default)  one clang tree, build/check, for the tests and the fuzz targets: the libraries carry
#                    the fuzzer's coverage, so the engine and the game are compiled once
#   gcc-and-fuzz     the tests with gcc in build/test, the fuzz targets with clang in build/fuzz
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trees=${QORV_TEST_TREES:-clang}
jobs=${QORV_JOBS:-$(nproc)}
export QORV_JOBS=$jobs
# shellcheck source=phases.sh
source "$root/scripts/phases.sh"
trap 'phases_report; rm -f "$QORV_PHASES"' EXIT

options=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1"
         -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
         -DQORV_SANITIZE=ON -DQORV_SANITIZE_TRAP=ON -DQORV_WERROR=ON -DQORV_BUILD_TESTS=ON -DQORV_BUILD_BENCH=ON)
case $trees in
  gcc-and-fuzz)
    build=${QORV_TEST_BUILD:-$root/build/test}
    fuzz_build=${QORV_FUZZ_BUILD:-$root/build/fuzz} ;;
  clang)
    build=${QORV_TEST_BUILD:-$root/build/check}
    fuzz_build=$build
    options+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQORV_FUZZ=ON) ;;
  *) echo "test: QORV_TEST_TREES is gcc-and-fuzz or clang" >&2; exit 2 ;;
esac

phase "install missing packages" "$root/scripts/install-deps.sh"
phase "configure" cmake -S "$root" -B "$build" "${options[@]}"
phase "build (engine, game, tests, benchmarks)" cmake --build "$build" -j "$jobs"

# Extra checks of their own; the CTest summary closes the run.
"$root/tests/qorv/resources_manager/run_tsan.sh" "$root" # the loading threads under ThreadSanitizer
# The file readers (containers, ini, archives, scripts, JNG, room files, room objects files, items files, GUI
# layouts and regions, event scripts, the credits script, pictures, masks, fonts, sounds, Theora video, animations, particle
# systems and groups, trajectories, video side files and subtitles, the investigation list and files, saved games
# above their archive) under libFuzzer, a bounded time each.
QORV_FUZZ_BUILD=$fuzz_build "$root/scripts/fuzz.sh"

# shellcheck source=test-env.sh
source "$root/scripts/test-env.sh"
cd "$build"
# One test more than processors: a play that waits on the clock (a sound playing) or a program starting
# leaves its processor idle, and the next test fills it.
phase "run tests (CTest)" ctest --output-on-failure -j "$((jobs + 1))" "$@"
