#!/usr/bin/env bash
# Stops the throw-away PostgreSQL started by scripts/pg-start.sh and removes it.
set -uo pipefail
DIR=${1:-${TRELMO_PG_DIR:-}}
[ -n "$DIR" ] && [ -d "$DIR/data" ] || exit 0
PGBIN=${PGBIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
if [ "$(id -u)" -eq 0 ]; then
  runuser -u postgres -- "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1
else
  "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1
fi
rm -rf "$DIR"
