#!/usr/bin/env bash
# Start-up time and memory of the editor on the bundled 105-key keyboard,
# side by side with xkeycaps (-kbd PC105) and a bare Qt 6 window, under the
# same virtual X server. Prints figures; it is a benchmark, not a test.
# Needs: Xvfb, xdotool, xkeycaps (apt-get install xvfb xdotool xkeycaps) and a build in build/.
#   bash tools/measure-startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$displayfile")
token=$(grep -oP '(?<=kDefaultLaunchToken = ")[^"]+' src/app/command_line.h)

# Milliseconds from launch until a window with the title shows, then its
# resident memory in KiB.
measure() {
  local title=$1; shift
  local start end pid rss
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  local waited=0
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    sleep 0.002
    waited=$((waited + 1))
    if [ "$waited" -gt 5000 ]; then echo "no window titled $title" >&2; kill $pid; exit 1; fi
  done
  end=$(date +%s%N)
  sleep 0.3
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss"
}

report() {
  local name=$1; shift
  local times=() rsss=()
  for _ in $(seq "$runs"); do
    read -r t r < <(measure "$@")
    times+=("$t"); rsss+=("$r")
  done
  local median_t median_r
  median_t=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  median_r=$(printf '%s\n' "${rsss[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%-16s %6s ms %8s KiB   (runs: %s ms)\n' "$name" "$median_t" "$median_r" "${times[*]}"
}

echo "median of $runs runs, launch to visible window, resident memory"
report "bare Qt window" bare-qt-window build/bench/bare_window
report "xkeycaps PC105" xkeycaps xkeycaps -kbd PC105
report "morva us.kbf" "us.kbf" build/bin/morva "$PWD/data/us.kbf" "$token"
