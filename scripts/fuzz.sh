#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, from the seeds in
# tests/fuzz/corpus/<target>/; fails on any finding: a crash, a hang, a leak or
# undefined behaviour (fatal in these builds), or a sanitizer report in the log
# however the run ended. Logs and the inputs of findings are kept in
# <build>/fuzz-findings/.
set -u
build=$(cd "$1" && pwd)  # absolute: a target may change its directory
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
kept=$build/fuzz-findings
rm -rf "$kept" && mkdir -p "$kept"
status=0
ran=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  corpus=$(mktemp -d)
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$name" ] && seeds=("$root/tests/fuzz/corpus/$name")
  log=$kept/$name.log
  echo "fuzzing $name for ${seconds}s (${#seeds[@]} seed folder)"
  "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$kept/$name-" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
  result=$?
  ran=$((ran + 1))
  if [ $result -ne 0 ] || grep -qE 'runtime error:|ERROR: [A-Za-z]*Sanitizer|WARNING: [A-Za-z]*Sanitizer' "$log"; then
    tail -n 40 "$log"
    echo "FINDING in $name (exit $result): log $log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$log" | sed "s/^/  $name: /"
  fi
  rm -rf "$corpus"
done
[ $ran -gt 0 ] || { echo "no fuzz targets in $build"; status=1; }
exit $status
