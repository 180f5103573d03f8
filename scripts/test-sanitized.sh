#!/usr/bin/env bash
# Builds the database and user-interface tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs them on SQLite and
# on a throw-away PostgreSQL.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
bash scripts/install-deps.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELMO_SANITIZE=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)" --target trelmo_make_template test_db test_ui test_image

eval "$(bash scripts/pg-start.sh)"
trap 'bash "$ROOT/scripts/pg-stop.sh" "$TRELMO_PG_DIR" || true' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd build-sanitize
ctest --output-on-failure --parallel "$(nproc)" -R '^(template|test_db|test_ui|test_image)' "$@"
