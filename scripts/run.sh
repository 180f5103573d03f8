#!/usr/bin/env bash
# Builds and starts the program on the embedded database (SQLite). On the first
# start the demonstration databases are created with the administrator's
# password taken from TRELMO_ADMIN_PASSWORD.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/app/trelmo "$@"
