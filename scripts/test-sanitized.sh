#!/usr/bin/env bash
# Builds the tests of every layer below the subsystems (the platform's
# database, user-interface, image, report, network and office code, the
# components and the frame) with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/, and runs them on SQLite and on a throw-away PostgreSQL.
# TRELMO_JOBS compile jobs at a time (default: every processor).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source scripts/jobs.sh
bash scripts/install-deps.sh
# Line tables are all a sanitizer's report needs; full debug information
# made this build and its links much slower.
configure_once build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTRELMO_SANITIZE=ON

# The office code is tested by test_modelos. A target missing from the tree
# (renamed, say) fails the run: left out, its tests would stop running unseen.
targets=(test_util test_db test_ui test_image test_report test_net test_modelos test_components test_frame)
mapfile -t defined < <(ninja -C build-sanitize -t targets all | sed -n 's/^\(test_[a-z_]*\): phony$/\1/p')
missing=()
for t in "${targets[@]}"; do
  printf '%s\n' "${defined[@]}" | grep -qx "$t" || missing+=("$t")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "test-sanitized: no target ${missing[*]} in build-sanitize; name the renamed target here" >&2
  exit 1
fi
cmake --build build-sanitize --parallel "$TRELMO_JOBS" --target trelmo_make_template "${targets[@]}"

eval "$(bash scripts/pg-start.sh)"
trap 'bash "$ROOT/scripts/pg-stop.sh" "$TRELMO_PG_DIR" || true' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd build-sanitize
pattern=$(IFS='|'; echo "${targets[*]}")
ctest --output-on-failure --parallel "$((2 * TRELMO_JOBS))" -R "^(template|${pattern})(\\.|\$)" "$@"
