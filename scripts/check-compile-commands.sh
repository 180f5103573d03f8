#!/usr/bin/env bash
# Checks that a tree configured with -DTRELMO_UNITY=OFF lists every compiled
# source of the checkout in its compile_commands.json (for editors and tools),
# and that a sample of them compiles alone through its entry's command.
# Configures into a temporary folder and builds only that sample.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
source scripts/jobs.sh
WORK=$(mktemp -d /tmp/trelmo-compdb.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cmake -S . -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELMO_UNITY=OFF >/dev/null

python3 - "$ROOT" "$WORK/build" <<'PY'
import json, os, subprocess, sys
root, build = sys.argv[1], sys.argv[2]
listed = {os.path.realpath(os.path.join(e["directory"], e["file"]))
          for e in json.load(open(os.path.join(build, "compile_commands.json")))}
tracked = subprocess.run(["git", "ls-files", "*.cpp"], cwd=root, capture_output=True,
                         text=True, check=True).stdout.split()
missing = [f for f in tracked if os.path.realpath(os.path.join(root, f)) not in listed]
print(f"compile_commands.json: {len(listed)} entries, {len(tracked)} tracked sources")
if missing:
    print("not listed:", *missing, sep="\n  ")
    sys.exit(1)
# A sample built alone, as a tool reading its entry compiles it: a library's
# sources (a folder with windows took minutes, for moc and uic of every
# library below it).
sample = {}
for e in json.load(open(os.path.join(build, "compile_commands.json"))):
    rel = os.path.relpath(os.path.realpath(os.path.join(e["directory"], e["file"])), root)
    for folder in ("platform/util/", "platform/db/"):
        if rel.startswith(folder) and folder not in sample:
            words = e["command"].split()
            sample[folder] = words[words.index("-o") + 1]
open(os.path.join(build, "sample.txt"), "w").write("\n".join(sample.values()) + "\n")
PY
mapfile -t sample <"$WORK/build/sample.txt"
ninja -C "$WORK/build" -j "$TRELMO_JOBS" "${sample[@]}" >"$WORK/build.log" 2>&1 \
  || { tail -n 30 "$WORK/build.log"; echo "check-compile-commands: a listed source does not compile alone" >&2; exit 1; }
echo "check-compile-commands: every source listed; ${#sample[@]} compiled alone"
