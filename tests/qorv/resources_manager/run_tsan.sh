#!/usr/bin/env bash
# Builds the resource manager tests (the loading threads) with ThreadSanitizer in a build folder of
# their own and runs them; only that program and the libraries it links are built, with clang (with its
# precompiled headers and unity builds the build took 55 s of processor time on 2 cores, gcc's 135).
# Usage: run_tsan.sh <source root>
set -euo pipefail
root=${1:?usage: run_tsan.sh <source root>}
build=${QORV_TSAN_BUILD:-$root/build/tsan}
jobs=${QORV_JOBS:-$(nproc)}
# shellcheck source=../../../scripts/phases.sh
source "$root/scripts/phases.sh"

phase "ThreadSanitizer: configure" cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread -fuse-ld=lld" \
  -DQORV_SANITIZE=OFF -DQORV_WERROR=ON -DQORV_BUILD_TESTS=ON -DQORV_BUILD_BENCH=OFF >/dev/null
phase "ThreadSanitizer: build resources_manager_tests" \
  cmake --build "$build" --target resources_manager_tests -j "$jobs"

cd "$root/tests/qorv/resources_manager"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} QORV_HEADLESS=1 \
  phase "ThreadSanitizer: run resources_manager_tests" "$build/tests/resources_manager_tests"
