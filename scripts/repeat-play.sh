#!/usr/bin/env bash
# Plays every play recording and every C++ play test again and again, each run a fresh process, to catch
# play that does not hold from run to run (a repeat inside one process carries state over). Run by hand,
# not by CI: a full pass is thousands of game runs.
#
# Usage: scripts/repeat-play.sh [BUILD] [RECORDING_RUNS] [TEST_RUNS] [FILTER]
#   BUILD           a configured and built tree with the play tests (default build/check)
#   RECORDING_RUNS  runs of each recording in each form it is played in, also on "nan" data (default 20)
#   TEST_RUNS       runs of each test of game_play_tests (default 10)
#   FILTER          an extended regular expression: only recordings and tests whose names match
# Jobs: QORV_JOBS (default: the processor count). Each run may take QORV_RUN_TIMEOUT seconds (default 300,
# as CTest gives a recording); one still running then is ended and fails. Failed runs keep their output in
# $BUILD/repeat-play/. Prints each failing run, then "N passed, N failed"; exits 1 when a run failed, 2
# when nothing is found to run (the filter or a listing matches nothing).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/check}" && pwd) || { echo "repeat-play: no build folder" >&2; exit 2; }
recording_runs=${2:-20}
test_runs=${3:-10}
filter=${4:-.}
jobs=${QORV_JOBS:-$(nproc)}
run_timeout=${QORV_RUN_TIMEOUT:-300}
[[ $run_timeout =~ ^[1-9][0-9]*$ ]] || { echo "repeat-play: QORV_RUN_TIMEOUT is not a number of seconds" >&2; exit 2; }
play_dir=$root/tests/game/play
recorder=$build/tests/game/game_play_recording
tests=$build/tests/game/game_play_tests
for program in "$recorder" "$tests"; do
  [ -x "$program" ] || { echo "repeat-play: $program is not built" >&2; exit 2; }
done
out=$build/repeat-play
rm -rf "$out"; mkdir -p "$out"

# The environment of scripts/test.sh's CTest phase.
# shellcheck source=test-env.sh
source "$root/scripts/test-env.sh"
export LC_ALL=C.UTF-8 QORV_TEST_DATA=$play_dir

# Recordings played whole: those CTest plays (with their forms) and those a C++ test plays as a clean play.
recordings() {
  sed -n 's/^qorv_play_recording(\([a-z0-9_]*\.play\)\( FORMS\([a-z ]*\)\)\{0,1\}).*/\1 \3/p' \
      "$root/tests/game/CMakeLists.txt" |
    while read -r name forms; do
      for form in ${forms:-folder pak}; do echo "$name $form"; done
    done
  grep -ho 'ExpectCleanPlay("[a-z0-9_]*\.play"\(, DataForm::Pak\)\{0,1\}' "$play_dir"/*.cpp |
    sed -e 's/ExpectCleanPlay("\([^"]*\)", DataForm::Pak/\1 pak/' -e 's/ExpectCleanPlay("\([^"]*\)"$/\1 folder/'
  # On data with its numbers set to "nan": the form "folder/<data>".
  sed -n 's/^qorv_play_nan(\([a-z0-9_]*\.play\) \([a-z-]*\)).*/\1 folder\/\2/p' "$root/tests/game/CMakeLists.txt"
}

# One job: "recording <name> <form>[/<data>] <run>" or "test <name> <run>"; prints "pass" or "FAIL ..." .
run_one() {
  local kind=$1 log status
  local limit=(timeout --signal=TERM --kill-after=10 "$run_timeout")
  if [ "$kind" = recording ]; then
    local form=${3%%/*} data=()
    [ "$form" = "$3" ] || data=("${3#*/}")
    log="$out/$2.${3//\//.}.$4.log"
    (cd "$play_dir" && "${limit[@]}" "$recorder" "$2" "$form" "${data[@]}") >"$log" 2>&1; status=$?
  else
    log="$out/${2//\//_}.$3.log"
    (cd "$play_dir" && "${limit[@]}" "$tests" --gtest_filter="$2" --gtest_brief=1) >"$log" 2>&1; status=$?
  fi
  if [ $status -eq 0 ]; then
    rm -f "$log"; echo pass
  elif [ $status -eq 124 ]; then
    echo "FAIL ${*:2} (still running after ${run_timeout} s, $log)"
  else
    echo "FAIL ${*:2} (exit $status, $log)"
  fi
}
export -f run_one
export out play_dir recorder tests run_timeout

# The listings, whole: an empty one means the build or tests/game/CMakeLists.txt changed shape.
all_recordings=$(recordings | sort -u)
[ -n "$all_recordings" ] || { echo "repeat-play: no recording found in tests/game/CMakeLists.txt" >&2; exit 2; }
all_tests=$(cd "$play_dir" && "$tests" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }') &&
  [ -n "$all_tests" ] || { echo "repeat-play: $tests lists no test" >&2; exit 2; }

{
  grep -E "$filter" <<<"$all_recordings" | while read -r name form; do
    for ((i = 1; i <= recording_runs; i++)); do echo "recording $name $form $i"; done
  done
  grep -E "$filter" <<<"$all_tests" | while read -r name; do
    for ((i = 1; i <= test_runs; i++)); do echo "test $name $i"; done
  done
} | shuf >"$out/jobs.txt"
if [ ! -s "$out/jobs.txt" ]; then
  echo "repeat-play: no run: nothing matches \"$filter\" (or the run counts are 0)" >&2
  exit 2
fi
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ <"$out/jobs.txt" >"$out/results.txt"

grep '^FAIL' "$out/results.txt" | sort
passed=$(grep -c '^pass' "$out/results.txt")
failed=$(grep -c '^FAIL' "$out/results.txt")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
