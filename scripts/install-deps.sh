#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent and quiet: a machine that has them all is left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins
  qt6-translations-l10n
  libgl-dev
  libsqlite3-dev libsodium-dev libicu-dev libpq-dev libjpeg-dev
  libgtest-dev libgmock-dev
  postgresql postgresql-contrib
  fonts-dejavu-core
  libzint-dev qt6-charts-dev libqt6opengl6-dev poppler-utils
  libcurl4-openssl-dev python3-pyftpdlib python3-aiosmtpd python3-odf python3-docx
  sqlite3
  libquazip1-qt6-dev
  locales tzdata faketime
)

# One query for the whole list: a query per package took most of the
# seconds of a start with nothing to install.
declare -A installed=()
while read -r name status; do
  [ "$status" = "ii" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The office's locale, which the suite runs in (a fresh machine has only C):
# made from the locales package's sources, once.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i pt_BR -c -f UTF-8 -A /usr/share/locale/locale.alias pt_BR.UTF-8
fi
