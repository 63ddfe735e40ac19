#!/usr/bin/env bash
# Start-up time and memory of the editor on the bundled 105-key keyboard,
# side by side with xkeycaps (-kbd PC105) and a bare Qt 6 window, under the
# same virtual X server. Prints figures; it is a benchmark, not a test.
#
# build/bench/startup_probe launches each program and watches the X server:
# "mapped" is when the window appears, "drawn" when the last drawing into it
# landed (nothing more drawn for 400 ms), both in ms from launch; memory is
# the resident set once drawn. The bare window is measured twice: at a small
# size, and at the size of the editor's window, since the window's own
# surface costs time and memory in proportion to its area.
# As on a desktop, everything runs inside one D-Bus session when
# dbus-run-session is installed: without a session bus, Qt's accessibility
# bridge tries to auto-launch one the first time a label gets its text.
# Needs: Xvfb and xkeycaps (apt-get install xvfb xkeycaps), and a build in
# build/ with libxcb-damage0-dev installed (tools/install-deps.sh has it).
#   bash tools/measure-startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${MORVA_MEASURE_IN_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
  MORVA_MEASURE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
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

# One round runs every program once, in turn, so that a stretch of load on
# the shared machine falls on all of them alike; each row is the median of
# its runs.
morva=(us.kbf -- build/bin/morva "$PWD/data/us.kbf" "$token")
editor_size=$("$probe" "${morva[@]}" | awk '{print $4}')
names=("xkeycaps -kbd PC105" "bare Qt window" "bare Qt window, editor size" "morva on us.kbf")
commands=("xkeycaps -- xkeycaps -kbd PC105"
          "bare-qt-window -- build/bench/bare_window"
          "bare-qt-window -- build/bench/bare_window $editor_size"
          "${morva[*]}")
declare -a mapped drawn rss size
for _ in $(seq "$runs"); do
  for p in "${!commands[@]}"; do
    read -r -a command <<<"${commands[$p]}"
    read -r m d r s < <("$probe" "${command[@]}")
    mapped[$p]+="$m "; drawn[$p]+="$d "; rss[$p]+="$r "; size[$p]=$s
  done
done
echo "median of $runs alternating runs        size    mapped     drawn   resident"
for p in "${!commands[@]}"; do
  printf '%-30s %9s %6s ms %6s ms %8s KiB   (drawn: %s)\n' "${names[$p]}" "${size[$p]}" \
    "$(tr ' ' '\n' <<<"${mapped[$p]}" | grep . | median)" "$(tr ' ' '\n' <<<"${drawn[$p]}" | grep . | median)" \
    "$(tr ' ' '\n' <<<"${rss[$p]}" | grep . | median)" "${drawn[$p]% }"
done
