#!/usr/bin/env bash
# Start-up time and memory of the editor on the bundled 105-key keyboard,
# side by side with xkeycaps (-kbd PC105), a bare Qt 6 window, the same with
# one label, and one with the editor's furniture
# (build/bench/furnished_window), under the same
# virtual X server. Prints figures and ratios; it is a benchmark, not a test.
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
# Needs: the packages xvfb and xkeycaps, and a build in build/ made with
# libxcb-damage0-dev installed (tools/install-deps.sh installs it), without
# which build/bench/startup_probe is not built; dbus (dbus-run-session) is
# used where it is installed.
#   bash tools/measure-startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${MORVA_MEASURE_IN_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
  MORVA_MEASURE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
runs=${1:-9}
for program in Xvfb:xvfb xkeycaps:xkeycaps; do
  command -v "${program%%:*}" >/dev/null || { echo "no ${program%%:*}: apt-get install ${program#*:}" >&2; exit 1; }
done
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
# The furnished window has the editor's menus, toolbar, status bar, labels
# and painted caps and nothing of the editor: what text and furniture cost.
# The one-label window is the bare one with a single label: what showing
# any text costs, which every window with a word pays.
names=("xkeycaps -kbd PC105" "bare Qt window" "bare Qt window, editor size" "one-label Qt window, editor size"
       "furnished Qt window, editor size" "morva on us.kbf")
commands=("xkeycaps -- xkeycaps -kbd PC105"
          "bare-qt-window -- build/bench/bare_window"
          "bare-qt-window -- build/bench/bare_window $editor_size"
          "bare-qt-window -- build/bench/bare_window --label $editor_size"
          "furnished-qt-window -- build/bench/furnished_window $editor_size"
          "${morva[*]}")
bare=2 furnished=4
declare -a mapped drawn rss size
for _ in $(seq "$runs"); do
  for p in "${!commands[@]}"; do
    read -r -a command <<<"${commands[$p]}"
    read -r m d r s < <("$probe" "${command[@]}")
    mapped[$p]+="$m "; drawn[$p]+="$d "; rss[$p]+="$r "; size[$p]=$s
  done
done
declare -a mapped_median drawn_median rss_median
for p in "${!commands[@]}"; do
  mapped_median[$p]=$(tr ' ' '\n' <<<"${mapped[$p]}" | grep . | median)
  drawn_median[$p]=$(tr ' ' '\n' <<<"${drawn[$p]}" | grep . | median)
  rss_median[$p]=$(tr ' ' '\n' <<<"${rss[$p]}" | grep . | median)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else printf "-" }'; }
echo "median of $runs alternating runs          size    mapped     drawn   resident" \
     "  drawn and memory against the bare / the furnished window of the editor's size"
for p in "${!commands[@]}"; do
  printf '%-34s %9s %6s ms %6s ms %8s KiB   %s %s / %s %s   (drawn: %s)\n' "${names[$p]}" "${size[$p]}" \
    "${mapped_median[$p]}" "${drawn_median[$p]}" "${rss_median[$p]}" \
    "$(ratio "${drawn_median[$p]}" "${drawn_median[$bare]}")" "$(ratio "${rss_median[$p]}" "${rss_median[$bare]}")" \
    "$(ratio "${drawn_median[$p]}" "${drawn_median[$furnished]}")" "$(ratio "${rss_median[$p]}" "${rss_median[$furnished]}")" \
    "${drawn[$p]% }"
done
