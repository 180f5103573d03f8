#!/usr/bin/env bash
# Checks that a class for moc added to an existing file builds without
# configuring again: in a clone of HEAD built like the test command's tree, a
# Q_OBJECT class goes into a header of a library that had none (and is used by
# a test) and into a test source, then the test executable is built again with
# nothing but the build command and the classes' meta-objects are checked.
#
#   scripts/check-automoc.sh [--keep]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/jobs.sh"
WORK=$(mktemp -d /tmp/trelmo-automoc.XXXXXX)
[ "${1:-}" = "--keep" ] || trap 'rm -rf "$WORK"' EXIT
git clone -q --shared "$ROOT" "$WORK/src"
cd "$WORK/src"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$TRELMO_JOBS" --target test_util >/dev/null

# The files must hold no class for moc yet, or the check proves nothing.
if grep -q Q_OBJECT platform/util/password.h tests/util/util_test.cpp; then
  echo "check-automoc: the chosen files already have a class for moc" >&2
  exit 1
fi
cat >>platform/util/password.h <<'CODE'

#include <QObject>

class AutomocCheckHeader : public QObject
{
    Q_OBJECT
};
CODE
cat >>tests/util/util_test.cpp <<'CODE'

class AutomocCheckSource : public QObject
{
    Q_OBJECT
};

TEST(AutomocCheck, ClassesAddedLaterHaveTheirMetaObjects)
{
    AutomocCheckHeader fromHeader;
    AutomocCheckSource fromSource;
    EXPECT_STREQ(fromHeader.metaObject()->className(), "AutomocCheckHeader");
    EXPECT_STREQ(fromSource.metaObject()->className(), "AutomocCheckSource");
}

#include "util_test.moc"
CODE

if ! cmake --build build --parallel "$TRELMO_JOBS" --target test_util >"$WORK/build.log" 2>&1; then
  tail -n 20 "$WORK/build.log"
  echo "check-automoc: FAILED: a class for moc added to existing files does not build" >&2
  exit 1
fi
if grep -q "Re-running CMake" "$WORK/build.log"; then
  echo "check-automoc: the build configured again, so this proves nothing" >&2
  exit 1
fi
build/tests/util/test_util --gtest_filter='AutomocCheck.*' --gtest_brief=1
echo "check-automoc: classes for moc added to existing files build without configuring again"
