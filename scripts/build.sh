#!/usr/bin/env bash
# Installs what the build needs and builds the program and its tests into build/,
# TRELMO_JOBS compile jobs at a time (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/install-deps.sh
configure_once build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$TRELMO_JOBS"
