#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on the bundled US
# keyboard (the keyboard directory is data/). Without a display it starts
# under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || extra=(xvfb xauth)
bash tools/install-deps.sh "${extra[@]}"
source tools/build-options.sh
cmake -S . -B build -G Ninja "${normal_build_options[@]}" >/dev/null
cmake --build build
token=$(grep -oP '(?<=kDefaultLaunchToken = ")[^"]+' src/app/command_line.h)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/morva "$PWD/data/us.kbf" "$token"
else
  echo "No display: starting the editor under Xvfb." >&2
  exec xvfb-run -a build/bin/morva "$PWD/data/us.kbf" "$token"
fi
