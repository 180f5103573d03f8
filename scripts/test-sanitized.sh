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
# The checks below read the configured tree: configured again first when a
# CMakeLists.txt changed since.
ninja -C build-sanitize build.ninja >/dev/null
mapfile -t defined < <(ninja -C build-sanitize -t targets all | sed -n 's/^\(test_[a-z_]*\): phony$/\1/p')
missing=()
for t in "${targets[@]}"; do
  printf '%s\n' "${defined[@]}" | grep -qx "$t" || missing+=("$t")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "test-sanitized: no target ${missing[*]} in build-sanitize; name the renamed target here" >&2
  exit 1
fi
# A target that registers no test (its registration lost, say) would build and
# pass unseen too. Tests are registered when configuring, so this is known
# before anything is built.
empty=()
for t in "${targets[@]}"; do
  count=$(cd build-sanitize && ctest -N -R "^${t}(\\.|\$)" | sed -n 's/^Total Tests: *\([0-9]*\)$/\1/p' || true)
  [ "${count:-0}" -gt 0 ] || empty+=("$t")
done
if [ "${#empty[@]}" -gt 0 ]; then
  echo "test-sanitized: target ${empty[*]} registers no test in build-sanitize; its tests would not run" >&2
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
# A filter given on the command line that leaves no test fails too.
ctest --output-on-failure --no-tests=error --parallel "$((2 * TRELMO_JOBS))" -R "^(template|${pattern})(\\.|\$)" "$@"
