#!/usr/bin/env bash
# Times a cold run of the test command (or of CI's .ci/run) as a new machine
# meets it: a fresh clone of HEAD and an empty compiler cache of its own.
#
#   scripts/cold-build.sh [--ci] [--cores LIST] [--keep]
#
# --ci runs .ci/run instead of scripts/test.sh; --cores runs it on those
# processors only (taskset -c LIST, e.g. 0,1); --keep leaves the clone and its
# cache in place. Prints the elapsed time, the cache's figures and where the
# build's time went.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
command=scripts/test.sh
cores=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) command=.ci/run ;;
    --cores) cores=$2; shift ;;
    --keep) keep=1 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

WORK=$(mktemp -d /tmp/trelmo-cold.XXXXXX)
[ "$keep" -eq 1 ] || trap 'rm -rf "$WORK"' EXIT
git clone -q "$ROOT" "$WORK/src"
export CCACHE_DIR="$WORK/ccache"
runner=()
[ -z "$cores" ] || runner=(taskset -c "$cores")

start=$(date +%s)
status=0
(cd "$WORK/src" && "${runner[@]}" bash "$command") >"$WORK/output.log" 2>&1 || status=$?
end=$(date +%s)

tail -n 5 "$WORK/output.log"
echo "command: $command${cores:+ on processors $cores}; exit status $status"
echo "elapsed: $((end - start)) s"
ccache --show-stats | grep -E 'Hits|Misses' | head -n 2 || true
python3 "$ROOT/scripts/build-times.py" "$WORK/src/build" | head -n 8
[ "$keep" -eq 0 ] || echo "kept: $WORK"
exit "$status"
