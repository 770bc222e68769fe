#!/usr/bin/env bash
# Installs the Debian packages that are missing, skipping what is there.
#   bash scripts/setup.sh          what building and running the program need
#   bash scripts/setup.sh tests    that, and what the tests and benchmarks need
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ca-certificates
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-translations-l10n
  libsqlite3-dev libicu-dev mdbtools-dev
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-noto-cjk fonts-dejavu-core fontconfig
  xvfb xauth
)
TEST_PACKAGES=(
  qt6-base-private-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  sqlite3 mdbtools poppler-utils desktop-file-utils
  cups printer-driver-cups-pdf
)
case "${1:-}" in
  "") ;;
  tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
