#!/usr/bin/env bash
# Builds the program alone (the tests and benchmarks are built by the test
# command), TRELMO_JOBS compile jobs at a time (default: every processor), and
# starts it on the embedded database (SQLite). On the first start the
# demonstration databases are created with the administrator's password taken
# from TRELMO_ADMIN_PASSWORD.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/install-deps.sh
configure_once build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$TRELMO_JOBS" --target trelmo
exec ./build/app/trelmo "$@"
