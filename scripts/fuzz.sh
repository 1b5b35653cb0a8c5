#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time; fails on any finding.
set -eu
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  corpus=$(mktemp -d)
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$name" ] && seeds=("$root/tests/fuzz/corpus/$name")
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}" 2>"$corpus.log"; then
    tail -n 40 "$corpus.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$corpus.log" | sed "s/^/  $name: /"
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
