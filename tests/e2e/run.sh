#!/usr/bin/env bash
# Runs one end-to-end scenario (tests/e2e/scenarios.py) in a private D-Bus
# session, so that its accessibility bus and X server are its own.
#   MORVA_BIN=build/bin/morva MORVA_KBF=build/bin/morva-kbf MORVA_DATA=data tests/e2e/run.sh select_key
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Debian's Python, which has pyatspi (python3-pyatspi).
exec dbus-run-session -- /usr/bin/python3 "$here/scenarios.py" "$@"
