#!/usr/bin/env bash
# Builds everything and runs every test on SQLite and on a throw-away PostgreSQL,
# TRELMO_JOBS compile jobs at a time (default: every processor).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source scripts/jobs.sh
bash scripts/build.sh
# The pictures program is built only here: its test keeps it working.
cmake --build build --parallel "$TRELMO_JOBS" --target trelmo-docs

eval "$(bash scripts/pg-start.sh)"
trap 'bash "$ROOT/scripts/pg-stop.sh" "$TRELMO_PG_DIR" || true' EXIT

cd build
# Tests wait on the database server for much of their time: twice as many
# as there are jobs keep the processors busy.
ctest --output-on-failure --parallel "$((2 * TRELMO_JOBS))" "$@"
