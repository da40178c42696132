#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang and runs each for a bounded time (default 5 s
# each) from its seed corpus, as many at once as there are processors. An allocation above 256 MB is a
# failure; the resident limit is wider, since AddressSanitizer's quarantine and shadow count there too.
# Usage: scripts/fuzz.sh [seconds per target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_FUZZ_BUILD:-$root/build/fuzz}
seconds=${1:-${QORV_FUZZ_SECONDS:-5}}
jobs=${QORV_JOBS:-4}
parallel=$(nproc)

# Line tables are enough for the fuzzers' stack traces and build faster than full debug information.
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# One target a line, so that adding one touches one line.
targets=(
  zip_directory_fuzz
  ini_parser_fuzz
  jng_fuzz
  sound_fuzz
  theora_fuzz
  archive_fuzz
  script_fuzz
  layouts_fuzz
  gui_fuzz
  events_fuzz
  rooms_fuzz
  effects_fuzz
  items_fuzz
  comics_fuzz
  tips_fuzz
  ai_fuzz
  picture_fuzz
  mask_fuzz
  font_fuzz
  anim_fuzz
  psys_fuzz
  psysgroup_fuzz
  trajectory_fuzz
  pos_fuzz
  seek_fuzz
  srt_fuzz
  cursor_fuzz
  ambient_fuzz
  strings_fuzz
  pak_fuzz
  profiles_fuzz
  settings_fuzz
)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=32
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0 # third-party leaks, by name
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs one target; its output goes to its log.
fuzz() {
  local target=$1
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  "$build/$target" -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=256 -rss_limit_mb=1024 -timeout=10 \
    -print_final_stats=0 -artifact_prefix="$build/$target-" "$corpus" "$root/fuzz/corpus/${target%%_*}" \
    2>"$build/$target.log"
}

# Waits for the oldest running target; a failure shows its log and ends the script.
running=()
finish_oldest() {
  local pid=${running[0]%%:*} target=${running[0]#*:}
  running=("${running[@]:1}")
  if ! wait "$pid"; then
    for other in "${running[@]}"; do kill "${other%%:*}" 2>/dev/null || true; done
    tail -50 "$build/$target.log"
    echo "fuzz: $target failed"
    exit 1
  fi
}

for target in "${targets[@]}"; do
  fuzz "$target" &
  running+=("$!:$target")
  if [ ${#running[@]} -ge "$parallel" ]; then finish_oldest; fi
done
while [ ${#running[@]} -gt 0 ]; do finish_oldest; done
echo "fuzz: no crash"
