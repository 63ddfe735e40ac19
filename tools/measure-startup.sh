#!/usr/bin/env bash
# Start-up time and memory of the editor on the bundled 105-key keyboard,
# side by side with xkeycaps (-kbd PC105) and a bare Qt 6 window, under the
# same virtual X server. Prints figures; it is a benchmark, not a test.
#
# build/bench/startup_probe launches each program and watches the X server:
# "mapped" is when the window appears, "drawn" when the last drawing into it
# landed (nothing more drawn for 400 ms), both in ms from launch; memory is
# the resident set once drawn.
# Needs: Xvfb and xkeycaps (apt-get install xvfb xkeycaps), and a build in
# build/ with libxcb-damage0-dev installed (tools/install-deps.sh has it).
#   bash tools/measure-startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
probe=build/bench/startup_probe
[ -x "$probe" ] || { echo "no $probe: build with libxcb-damage0-dev installed" >&2; exit 1; }
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$displayfile")
token=$(grep -oP '(?<=kDefaultLaunchToken = ")[^"]+' src/app/command_line.h)

median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }

report() {
  local name=$1; shift
  local mapped=() drawn=() rss=() m d r
  for _ in $(seq "$runs"); do
    read -r m d r < <("$probe" "$@")
    mapped+=("$m"); drawn+=("$d"); rss+=("$r")
  done
  printf '%-16s %6s ms %6s ms %8s KiB   (drawn: %s)\n' "$name" \
    "$(printf '%s\n' "${mapped[@]}" | median)" "$(printf '%s\n' "${drawn[@]}" | median)" \
    "$(printf '%s\n' "${rss[@]}" | median)" "${drawn[*]}"
}

echo "median of $runs runs      mapped      drawn   resident"
report "bare Qt window" bare-qt-window -- build/bench/bare_window
report "xkeycaps PC105" xkeycaps -- xkeycaps -kbd PC105
report "morva us.kbf" "us.kbf" -- build/bin/morva "$PWD/data/us.kbf" "$token"
