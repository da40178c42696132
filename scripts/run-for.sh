#!/usr/bin/env bash
# Runs a program for a time, then asks it to end (SIGTERM) and gives it a bounded time to shut down before
# it is killed (SIGKILL). run-game.sh ends its headless game with it.
#   run-for.sh <seconds> <grace seconds> <program> [arguments...]
# Exit code: 0 when the program ended with 0, by itself or after the request (a clean shut-down, however
# slow, within the grace); the program's own code when it ended with another or by a signal (128 + the
# signal's number); 137 when it had to be killed. Each end is reported on one line.
set -uo pipefail
seconds=${1:?usage: run-for.sh <seconds> <grace seconds> <program> [arguments...]}
grace=${2:?usage: run-for.sh <seconds> <grace seconds> <program> [arguments...]}
shift 2
[ $# -gt 0 ] || { echo "usage: run-for.sh <seconds> <grace seconds> <program> [arguments...]" >&2; exit 2; }

start=$EPOCHREALTIME
status=0
# --preserve-status: the program's own end, not timeout's 124, whether or not the time ran out.
timeout --preserve-status --signal=TERM --kill-after="$grace" "$seconds" "$@" || status=$?
ran=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
asked=$(awk -v r="$ran" -v s="$seconds" 'BEGIN { print (r >= s) ? 1 : 0 }')

if [ "$asked" = 1 ] && [ "$status" -eq 137 ]; then
  echo "run-for: still running after $seconds s and asked to end; it did not end within $grace s and was killed (failure)"
elif [ "$asked" = 1 ]; then
  after=$(awk -v r="$ran" -v s="$seconds" 'BEGIN { printf "%.1f", r - s }')
  echo "run-for: still running after $seconds s and asked to end; it ended $after s later with exit code $status"
else
  echo "run-for: it ended by itself after $ran s with exit code $status"
fi
exit "$status"
