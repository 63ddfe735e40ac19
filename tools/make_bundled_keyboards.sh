#!/usr/bin/env bash
# Makes the bundled keyboards data/us.kbf, data/de.kbf and data/fr.kbf with
# morva-kbf itself: each is the keymap xkeyboard-config gives its layout on
# a pc105 keyboard (rules evdev), compiled by libxkbcommon through
# import-xkb. No X server is needed; import-x on an X server set to the same
# layout gives the same files (the xserver test x_exports checks it).
#
#   tools/make_bundled_keyboards.sh build/bin/morva-kbf
#
# Needs xkeyboard-config (package xkb-data).
set -euo pipefail
kbf=$(realpath "${1:?usage: $0 path/to/morva-kbf}")
here=$(cd "$(dirname "$0")/.." && pwd)
data="$here/data"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/pc105.kbt" "$work/"
make() { # layout, name, description
  "$kbf" --keyboard-dir "$work" import-xkb "$work/$1.kbf" --layout pc105.kbt --xkb-layout "$1" \
         --name "$2" --description "$3"
  cp "$work/$1.kbf" "$data/$1.kbf"
}
make us "US English" "US keyboard, 105 keys"
make de "German" "German keyboard, 105 keys"
make fr "French" "French keyboard (AZERTY), 105 keys"
