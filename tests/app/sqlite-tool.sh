#!/usr/bin/env bash
# The sqlite3 tool keeps the demonstration files as the README says: with the
# program's collation loaded it dumps each file, restores the dump into a new
# file with every table and row (the counts per table and a second dump
# match), checks both and vacuums them; and the tool sorts names as the
# program does.
# Usage: sqlite-tool.sh TRELMO_PROGRAM COLLATION_EXTENSION
set -euo pipefail
trelmo=$1
ptbr=${2%.so}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" TRELMO_ADMIN_PASSWORD=senha-do-teste \
  QT_QPA_PLATFORM=offscreen "$trelmo" --create-demo >/dev/null

tool() { sqlite3 -bail -cmd ".load $ptbr" "$@"; }

# Every table with its number of rows, one a line. One tool at a time: the
# last to close a file takes it whole for a moment, and another then finds it
# locked.
counts() {
  tool "$1" "SELECT printf('SELECT %Q, count(*) FROM \"%w\";', name, name)
             FROM sqlite_schema WHERE type = 'table' ORDER BY name" >"$work/count.sql"
  tool "$1" <"$work/count.sql"
}

status=0
# The order the program gives on both engines (ConnectionTest.UnicodeUpperAndPortugueseOrder).
order=$(tool :memory: "SELECT group_concat(n, ',') FROM (SELECT column1 AS n FROM (VALUES
  ('Zé'), ('Álvaro'), ('Alvaro'), ('Ana'), ('Érica'), ('Eduardo'), ('Bruno')) ORDER BY n COLLATE PTBR)")
[ "$order" = "Alvaro,Álvaro,Ana,Bruno,Eduardo,Érica,Zé" ] || { echo "the tool sorts $order" >&2; status=1; }

checked=0
for db in "$work"/data/trelmo/*.db "$work"/data/trelmo/teste/*.db; do
  name=${db#"$work"/data/trelmo/}
  tool "$db" .dump >"$work/dump.sql"
  rm -f "$work/restored.db"
  tool "$work/restored.db" <"$work/dump.sql"
  tool "$work/restored.db" .dump >"$work/dump-again.sql"
  counts "$db" >"$work/before"
  counts "$work/restored.db" >"$work/after"
  if ! diff -u "$work/before" "$work/after"; then
    echo "$name: the restored file's counts differ" >&2
    status=1
  elif ! cmp -s "$work/dump.sql" "$work/dump-again.sql"; then
    echo "$name: the restored file dumps otherwise" >&2
    status=1
  fi
  for f in "$db" "$work/restored.db"; do
    [ "$(tool "$f" 'PRAGMA integrity_check')" = ok ] || { echo "$name: integrity_check" >&2; status=1; }
    [ -z "$(tool "$f" 'PRAGMA foreign_key_check')" ] || { echo "$name: foreign_key_check" >&2; status=1; }
    tool "$f" VACUUM
  done
  echo "$name: $(wc -l <"$work/before") tables, $(awk -F'|' '{s += $2} END {print s}' "$work/before") rows dumped and restored"
  checked=$((checked + 1))
done
[ "$checked" -eq 6 ] || { echo "expected six files, checked $checked" >&2; exit 1; }
exit $status
