#!/usr/bin/env bash
# Runs every libFuzzer target (one line each in fuzz/CMakeLists.txt) for a bounded time (default 5 s each)
# from its seed corpus, as many at once as there are processors. An allocation above 256 MB is a failure;
# the resident limit is wider, since AddressSanitizer's quarantine and shadow count there too.
# The targets are built with clang in build/fuzz (fuzz/CMakeLists.txt as a project of its own), or in the
# tree QORV_FUZZ_BUILD names, such as a tests' tree configured with clang and QORV_FUZZ=ON.
# Usage: scripts/fuzz.sh [seconds per target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_FUZZ_BUILD:-$root/build/fuzz}
seconds=${1:-${QORV_FUZZ_SECONDS:-5}}
jobs=${QORV_JOBS:-4}
parallel=$(nproc)
# shellcheck source=phases.sh
source "$root/scripts/phases.sh"

# A tree of their own, configured when new; line tables are enough for the fuzzers' stack traces and
# build faster than full debug information.
if [ ! -f "$build/CMakeCache.txt" ]; then
  phase "fuzz: configure" cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
fi
# Nothing to do when the test command has built its tree.
phase "fuzz: build the targets" cmake --build "$build" -j "$jobs" --target qorv_fuzz_targets
mapfile -t targets <"$build/fuzz/targets.txt"
out=$(cd "$build/fuzz" && pwd)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=32
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0 # third-party leaks, by name
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs one target; its output goes to its log.
fuzz() {
  local target=$1
  local corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  # Inputs up to 64 KiB, or as long as the target's longest seed (whole saved games).
  local max_len
  max_len=$(find "$root/fuzz/corpus/${target%%_*}" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  max_len=$(( ${max_len:-0} > 65536 ? max_len : 65536 ))
  echo "fuzz: $target for ${seconds}s"
  # From the build folder: a target whose game writes files by relative paths (a user folder the harness
  # leaves unset) writes them there, never into the checkout.
  (cd "$out" && exec "$out/$target" -max_total_time="$seconds" -max_len="$max_len" -malloc_limit_mb=256 -rss_limit_mb=1024 -timeout=10 \
    -print_final_stats=0 -artifact_prefix="$out/$target-" "$corpus" "$root/fuzz/corpus/${target%%_*}" \
    2>"$out/$target.log")
}

# Waits for whichever running target ends first, so a free processor takes the next target at once; a
# failure shows its log and ends the script.
declare -A running=() # pid -> target
finish_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local target=${running[$pid]}
  unset "running[$pid]"
  if [ "$status" -ne 0 ]; then
    for other in "${!running[@]}"; do kill "$other" 2>/dev/null || true; done
    tail -50 "$out/$target.log"
    echo "fuzz: $target failed"
    return 1
  fi
}

run_all() {
  for target in "${targets[@]}"; do
    fuzz "$target" &
    running[$!]=$target
    if [ ${#running[@]} -ge "$parallel" ]; then finish_one || return 1; fi
  done
  while [ ${#running[@]} -gt 0 ]; do finish_one || return 1; done
}
phase "fuzz: run ${#targets[@]} targets, ${seconds} s each" run_all
echo "fuzz: no crash"
