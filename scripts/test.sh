#!/usr/bin/env bash
# Builds everything and runs every test on SQLite and on a throw-away PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

eval "$(bash scripts/pg-start.sh)"
trap 'bash scripts/pg-stop.sh "$TRELMO_PG_DIR"' EXIT

cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
