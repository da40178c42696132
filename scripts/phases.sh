# Sourced by the test scripts: `phase NAME COMMAND...` runs the command and notes how long it took;
# `phases_report` prints the notes, one phase a line, with their total. The notes go to the file named by
# QORV_PHASES (set by the outermost script), so scripts called from it add theirs to the same list.
if [ -z "${QORV_PHASES:-}" ]; then
  QORV_PHASES=$(mktemp "${TMPDIR:-/tmp}/qorv-phases.XXXXXX")
  export QORV_PHASES
fi

phase() {
  local name=$1 start end status=0
  shift
  start=$EPOCHREALTIME
  "$@" || status=$?
  end=$EPOCHREALTIME
  printf '%s\t%s\t%s\n' "$name" "$(awk "BEGIN { print $end - $start }")" "$status" >>"$QORV_PHASES"
  return "$status"
}

phases_report() {
  [ -s "$QORV_PHASES" ] || return 0
  echo "phases (wall time):"
  awk -F'\t' '{ total += $2; printf "  %-44s %7.1f s%s\n", $1, $2, ($3 == 0 ? "" : "  (failed)") }
              END { printf "  %-44s %7.1f s (%d:%02d)\n", "total", total, total / 60, total % 60 }' "$QORV_PHASES"
}
