#!/usr/bin/env bash
# Builds the program alone (the tests and benchmarks are built by the test
# command) and starts it on the embedded database (SQLite). On the first start
# the demonstration databases are created with the administrator's password
# taken from TRELMO_ADMIN_PASSWORD.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target trelmo
exec ./build/app/trelmo "$@"
