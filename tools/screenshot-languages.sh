#!/usr/bin/env bash
# Takes the user's guide's pictures of the translated editors
# (docs/german.png, french.png, spanish.png, japanese.png): the main window
# with the keysym dialog open on E, under a virtual X server, one per
# language.
#   tools/screenshot-languages.sh [build dir]
# Needs the packages xvfb, xdotool, x11-xkb-utils (setxkbmap), x11-apps (xwd)
# and netpbm.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:97
Xvfb $display -screen 0 1100x760x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# The suite's language settings: every bundle is there, the locale chooses.
mkdir -p "$work/config/Brelland"
printf '[15.00]\nLocale\\Available%%20UI%%20Languages=eng deu fra esp jpn\n' > "$work/config/Brelland/Tessaly.ini"

# language  locale        keyboard  desktop layout  picture
while read -r code locale keyboard layout picture; do
  cp -r "$here/data" "$work/keyboards-$code"
  setxkbmap "$layout"
  XDG_CONFIG_HOME="$work/config" LC_ALL="$locale" LANG="$locale" \
    "$build/bin/morva" "$work/keyboards-$code/$keyboard" MV15 &
  editor=$!
  window=$(xdotool search --sync --onlyvisible --class morva | head -1)
  xdotool windowmove "$window" 0 0 windowsize "$window" 1000 420
  sleep 1
  # Select the E key by pressing it (there is no window manager to activate the window), then
  # Keysyms of the Selected Key.
  xdotool windowfocus "$window"
  sleep 0.3
  xdotool key e
  sleep 0.5
  xdotool key ctrl+k
  sleep 2
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$here/docs/$picture"
  kill "$editor"
  wait "$editor" 2>/dev/null || true
done <<'LIST'
deu de_DE.UTF-8 de.kbf de german.png
fra fr_FR.UTF-8 fr.kbf fr french.png
esp es_ES.UTF-8 us.kbf es spanish.png
jpn ja_JP.UTF-8 us.kbf jp japanese.png
LIST
