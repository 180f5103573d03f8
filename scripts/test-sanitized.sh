#!/usr/bin/env bash
# Builds test executables with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs their tests on SQLite and on a throw-away
# PostgreSQL, TRELMO_JOBS compile jobs at a time (default: every processor).
#
#   scripts/test-sanitized.sh                       every test executable of the tree
#   scripts/test-sanitized.sh test_db test_frame    those executables only
#   scripts/test-sanitized.sh test_frame -- -E Pdf  ctest's own arguments after --
# (a -R among them takes the place of the choice of executables).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
suites=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; break ;;
    test_*) suites+=("$1"); shift ;;
    *) echo "test-sanitized: '$1' names no test executable (test_...); ctest's arguments follow --" >&2
       exit 2 ;;
  esac
done
source scripts/jobs.sh
bash scripts/install-deps.sh
# Line tables are all a sanitizer's report needs; full debug information
# made this build and its links much slower.
configure_once build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTRELMO_SANITIZE=ON

# The checks below read the configured tree: configured again first when a
# CMakeLists.txt changed since.
ninja -C build-sanitize build.ninja >/dev/null
mapfile -t defined < <(ninja -C build-sanitize -t targets all |
  sed -n 's/^\(test_[a-z_]*\): phony$/\1/p' | grep -v '_autogen')
if [ "${#suites[@]}" -eq 0 ]; then
  targets=("${defined[@]}")
else
  # A target missing from the tree (renamed, say) fails the run: left out,
  # its tests would stop running unseen.
  targets=("${suites[@]}")
  missing=()
  for t in "${targets[@]}"; do
    printf '%s\n' "${defined[@]}" | grep -qx "$t" || missing+=("$t")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "test-sanitized: no target ${missing[*]} in build-sanitize; name the renamed target" >&2
    exit 1
  fi
fi
# The program's own tests start the program.
extra=()
printf '%s\n' "${targets[@]}" | grep -qx test_app && extra+=(trelmo)
cmake --build build-sanitize --parallel "$TRELMO_JOBS" --target trelmo_make_template "${targets[@]}" "${extra[@]}"

# The tests each executable runs, from their registration (an executable's
# tests need not bear its name). One that registers none (its registration
# lost, say) would pass unseen too. ctest knows an executable's path only once
# it is built, so this is asked after the build.
tests=$(cd build-sanitize && ctest --show-only=json-v1 | python3 -c '
import json, os, sys
targets = set(sys.argv[1:]) | {"trelmo_make_template"}
found = {}
for test in json.load(sys.stdin)["tests"]:
    program = os.path.basename((test.get("command") or [""])[0])
    if program in targets:
        found.setdefault(program, []).append(test["name"])
empty = sorted(targets - found.keys())
if empty:
    sys.exit("test-sanitized: target %s registers no test in build-sanitize; its tests would "
             "not run" % " ".join(empty))
print("|".join(n.replace(".", "\\.") for names in found.values() for n in names))
' "${targets[@]}")

eval "$(bash scripts/pg-start.sh)"
trap 'bash "$ROOT/scripts/pg-stop.sh" "$TRELMO_PG_DIR" || true' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd build-sanitize
# A filter given after -- that leaves no test fails too.
ctest --output-on-failure --no-tests=error --parallel "$((2 * TRELMO_JOBS))" -R "^(${tests})\$" "$@"
