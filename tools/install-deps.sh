#!/usr/bin/env bash
# Installs what building and testing Morva needs on Debian (run as root).
# Packages already present are left alone; nothing is downloaded from
# anywhere but Debian's archive.
set -euo pipefail
# xkb-data: xkeyboard-config's layouts and the translations of their
# descriptions, which New from Desktop Layout shows.
packages=(cmake ninja-build ccache g++ clang qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n fonts-noto-cjk xkb-data libxcb1-dev libxcb-xkb-dev libxcb-damage0-dev libxkbcommon-dev libxkbregistry-dev libbenchmark-dev locales)
# locales: a test makes a locale of an 8-bit code page with localedef.
# qt6-svg-dev: the keyboard's pictures as SVG; poppler-utils: the tests read
# the PDF pictures back with pdftotext and pdfinfo.
packages+=(poppler-utils)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
