# Sourced by the test scripts: `phase NAME COMMAND...` runs the command and notes how long it took, on the
# clock and in processor time (user and system, of the command and everything it waited for);
# `phases_report` prints the notes, one phase a line, with their total. The notes go to the file named by
# QORV_PHASES (set by the outermost script), so scripts called from it add theirs to the same list.
if [ -z "${QORV_PHASES:-}" ]; then
  QORV_PHASES=$(mktemp "${TMPDIR:-/tmp}/qorv-phases.XXXXXX")
  export QORV_PHASES
fi

# The processor seconds this shell's waited-for children have used so far (bash's `times`, second line;
# the builtin must run in this shell, not in a command substitution's).
children_cpu() {
  times >"$QORV_PHASES.times"
  awk 'NR == 2 {
    total = 0
    for (i = 1; i <= 2; i++) { split($i, t, /m|s/); total += t[1] * 60 + t[2] }
    print total }' "$QORV_PHASES.times"
}

phase() {
  local name=$1 start end cpu_start cpu_end status=0
  shift
  children_cpu >"$QORV_PHASES.start"
  cpu_start=$(<"$QORV_PHASES.start")
  start=$EPOCHREALTIME
  "$@" || status=$?
  end=$EPOCHREALTIME
  children_cpu >"$QORV_PHASES.end"
  cpu_end=$(<"$QORV_PHASES.end")
  rm -f "$QORV_PHASES.times" "$QORV_PHASES.start" "$QORV_PHASES.end"
  printf '%s\t%s\t%s\t%s\n' "$name" "$(awk "BEGIN { print $end - $start }")" "$status" \
    "$(awk "BEGIN { print $cpu_end - $cpu_start }")" >>"$QORV_PHASES"
  return "$status"
}

phases_report() {
  [ -s "$QORV_PHASES" ] || return 0
  echo "phases (wall time, processor time):"
  awk -F'\t' '{ total += $2; cpu += $4
                printf "  %-44s %7.1f s %8.1f s%s\n", $1, $2, $4, ($3 == 0 ? "" : "  (failed)") }
              END { printf "  %-44s %7.1f s %8.1f s (%d:%02d on the clock)\n", "total", total, cpu,
                           total / 60, total % 60 }' "$QORV_PHASES"
}
