#!/usr/bin/env bash
# Makes the bundled keyboards data/us.kbf, data/de.kbf and data/fr.kbf with
# morva-kbf itself: each is the keymap xkeyboard-config gives its layout on
# a pc105 keyboard, read from a virtual X server by import-x.
#
#   tools/make_bundled_keyboards.sh build/bin/morva-kbf
#
# Needs Xvfb and setxkbmap (packages xvfb, x11-xkb-utils). The server runs
# with -noreset: an X server that resets when its last client leaves would
# drop the layout setxkbmap just set before import-x connects.
set -euo pipefail
kbf=$(realpath "${1:?usage: $0 path/to/morva-kbf}")
here=$(cd "$(dirname "$0")/.." && pwd)
data="$here/data"

display=""
for n in $(seq 400 420); do
  if [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -noreset -nolisten tcp >/dev/null 2>&1 &
server=$!
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY="$display"
for _ in $(seq 100); do xset q >/dev/null 2>&1 && break; sleep 0.05; done

cp "$data/pc105.kbt" "$work/"
make() { # layout, name, description
  setxkbmap -model pc105 -layout "$1"
  "$kbf" --keyboard-dir "$work" import-x "$work/$1.kbf" --layout pc105.kbt --name "$2" --description "$3"
  cp "$work/$1.kbf" "$data/$1.kbf"
}
make us "US English" "US keyboard, 105 keys"
make de "German" "German keyboard, 105 keys"
make fr "French" "French keyboard (AZERTY), 105 keys"
