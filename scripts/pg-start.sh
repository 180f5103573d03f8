#!/usr/bin/env bash
# Starts a throw-away PostgreSQL on loopback and prints the environment lines
# that point the tests at it:  eval "$(scripts/pg-start.sh)"
# The cluster lives in a temporary folder; scripts/pg-stop.sh removes it.
set -euo pipefail

PGBIN=${PGBIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -x "$PGBIN/initdb" ] || { echo "PostgreSQL server programs not found; run scripts/install-deps.sh" >&2; exit 1; }

DIR=$(mktemp -d /tmp/trelmo-pg.XXXXXX)
chmod 755 "$DIR"

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$DIR"
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A free port on loopback: nothing answers a connection to it.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
PORT=""
for _ in $(seq 1 50); do
  candidate=$((20000 + RANDOM % 40000))
  if port_free "$candidate"; then PORT=$candidate; break; fi
done
[ -n "$PORT" ] || { echo "no free port found for PostgreSQL" >&2; exit 1; }

# The server keeps UTC, as servers often do, whatever zone the desk (the run)
# is in: the program must still read "now" as the office's wall time.
as_pg "$PGBIN/initdb" -D "$DIR/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 \
  || { cat "$DIR/initdb.log" >&2; exit 1; }
as_pg "$PGBIN/pg_ctl" -D "$DIR/data" -w -t 60 \
  -o "-p $PORT -k $DIR -c listen_addresses=127.0.0.1 -c timezone=UTC -c log_timezone=UTC -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  -l "$DIR/log" start >/dev/null

echo "export TRELMO_PG_DIR=$DIR"
echo "export TRELMO_TEST_PGHOST=127.0.0.1"
echo "export TRELMO_TEST_PGPORT=$PORT"
echo "export TRELMO_TEST_PGUSER=postgres"
