#!/usr/bin/env bash
# The headless end of run-game.sh (scripts/run-for.sh) with small programs: a clean end succeeds, however
# slow its shut-down within the grace; a failure code, an end by the signal's default action and a kill
# after the grace fail, and the kill comes within the grace.
# Usage: run_for_test.sh <path of run-for.sh>
set -uo pipefail
run_for=${1:?usage: run_for_test.sh <run-for.sh>}

# Programs in bash: "work" stands for a running game, the trap for its shut-down on the close request.
work='while :; do sleep 0.1; done'
# name | program | expected exit code | at most this many seconds | text the report must hold
# (all run for 1 s with a grace of 3 s)
cases=(
  "ends by itself|exit 0|0|1|ended by itself"
  "fails by itself|exit 3|3|1|with exit code 3"
  "clean shut-down|trap 'exit 0' TERM; $work|0|2|asked to end; it ended"
  "slow clean shut-down|trap 'sleep 1.5; exit 0' TERM; $work|0|3|with exit code 0"
  "failed shut-down|trap 'exit 1' TERM; $work|1|2|with exit code 1"
  "no handler|$work|143|2|with exit code 143"
  "never ends|trap '' TERM; $work|137|5|was killed (failure)"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name program code limit text <<<"$entry"
  start=$EPOCHREALTIME
  report=$(bash "$run_for" 1 3 bash -c "$program" 2>&1)
  status=$?
  took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  problem=""
  [ "$status" -eq "$code" ] || problem="exit code $status, expected $code"
  awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l + 3) }' || problem="$problem; took $took s"
  [[ "$report" == *"$text"* ]] || problem="$problem; report: $report"
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    failed=1
  else
    echo "ok   $name ($took s)"
  fi
done
exit "$failed"
