#!/usr/bin/env bash
# Takes the user's guide's pictures of the keyboard picture (docs/): the
# editor on the bundled keyboards under a virtual X server with a US
# layout, each picture as the editor draws it without a window manager;
# and the picture morva-kbf draws of the German keyboard.
#   tools/screenshot-pictures.sh [build dir]
# Needs the packages xvfb, xdotool, x11-xkb-utils (setxkbmap) and imagemagick
# (import: xwd draws the dialogs, which have a visual of their own, black).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
work="$(mktemp -d)"
display=:96
Xvfb $display -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
setxkbmap us
mkdir -p "$work/config/Brelland"

# picture keyboard width height [keys...]: the editor on the keyboard, its
# window at the top left of that size, the keys typed, then the screen's
# top left corner of the window's size (and a dialog the keys opened over
# it, where the size asks for more).
picture() {
  local out=$1 keyboard=$2 width=$3 height=$4
  shift 4
  rm -rf "$work/keyboards"
  cp -r "$here/data" "$work/keyboards"
  XDG_CONFIG_HOME="$work/config" "$build/bin/morva" "$work/keyboards/$keyboard" MV15 &
  local editor=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$editor" | head -1)
  xdotool windowmove "$window" 0 0 windowsize "$window" "$width" "$height"
  sleep 1
  xdotool windowfocus "$window"
  sleep 0.3
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.6
  done
  sleep 2
  import -window root -crop "${SHOT_WIDTH:-$width}x${SHOT_HEIGHT:-$height}+0+0" +repage "$here/docs/$out"
  kill "$editor"
  wait "$editor" 2>/dev/null || true
}

# The US keyboard, A selected; and with nothing selected.
picture mapping-mode.png us.kbf 900 440 a
picture keysym-legends.png us.kbf 902 453
# At a scale factor of 2.
QT_SCALE_FACTOR=2 picture scale-2.png us.kbf 1802 880
# The German keyboard: Q selected (q, Q, @ with AltGr, Ω with both).
picture german-keyboard.png de.kbf 900 452 q
# Its dead keys: ´ selected (the key of = on the US desktop).
picture german-dead-keys.png de.kbf 900 440 equal
# Its AltGr layer (View > Show Layer > AltGr), the window as large as the screen.
picture german-altgr-layer.png de.kbf 1280 800 alt+v y a
# The French keyboard's dead keys (Keyboard > Dead Keys), the dialog over the window.
SHOT_WIDTH=1280 SHOT_HEIGHT=800 picture dead-keys.png fr.kbf 1280 800 alt+k d
# Find Character (Ctrl+F): @ on the German keyboard, marked on its Q cap.
SHOT_WIDTH=1280 SHOT_HEIGHT=800 picture find-character.png de.kbf 1280 800 ctrl+f at Return
# Go to Key (Ctrl+J), less typed: the ISO key.
SHOT_WIDTH=1280 SHOT_HEIGHT=800 picture go-to-key.png us.kbf 1280 800 ctrl+j l e s s

# The picture morva-kbf draws of the German keyboard, with its cheat sheet,
# at 96 dpi (it needs no display). Dated as the keyboard file's last commit,
# not the clone's, so that it comes out the same again.
cp -r "$here/data" "$work/picture"
when=$(git -C "$here" log -1 --format=%cI -- data/de.kbf 2>/dev/null || true)
[ -z "$when" ] || touch -d "$when" "$work/picture/de.kbf"
XDG_CONFIG_HOME="$work/config" "$build/bin/morva-kbf" --keyboard-dir "$work/picture" \
  picture "$work/picture/de.kbf" "$here/docs/german-picture.png" --dpi 96
