#!/usr/bin/env bash
# Runs one benchmark program at its small size and fails unless it ends well
# and prints a ratio line for each engine it runs on: SQLite and, when a
# server is named, PostgreSQL; or the engines given after the program.
#   scripts/bench-small.sh PROGRAM [ENGINE...]
set -uo pipefail
program=$1
shift
output=$(TRELMO_BENCH_SMALL=1 QT_QPA_PLATFORM=offscreen "$program" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "$(basename "$program") ended with status $status" >&2
  exit 1
fi
engines=("$@")
if [ ${#engines[@]} -eq 0 ]; then
  engines=(sqlite)
  [ -z "${TRELMO_TEST_PGHOST:-}" ] || engines+=(postgres)
fi
for engine in "${engines[@]}"; do
  if ! grep -q "^ratio $engine " <<<"$output"; then
    echo "$(basename "$program") printed no ratio for $engine" >&2
    exit 1
  fi
done
