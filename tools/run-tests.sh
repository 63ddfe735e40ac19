#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build
# and all its tests, then everything again under AddressSanitizer and
# UndefinedBehaviorSanitizer with every test but the end-to-end scenarios
# (tools/sanitizer-tests.sh), then each fuzzer for a bounded time.
# MORVA_SKIP_SANITIZERS=1 and MORVA_SKIP_FUZZ=1 skip those stages;
# MORVA_FUZZ_SECONDS sets the fuzzing time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
# The end-to-end tests need a virtual X server, a D-Bus session with an
# accessibility bus, Debian's Python with pyatspi, and xdotool for key events;
# the X export tests xmodmap and xkbcomp; the package test CPack's helpers
# (dpkg-shlibdeps, file), lintian, appstreamcli and desktop-file-validate; lld
# links the many test programs fastest.
source tools/stage-timer.sh
stage packages bash tools/install-deps.sh libclang-rt-14-dev lld xvfb xdotool dbus at-spi2-core python3-pyatspi \
  x11-xserver-utils x11-xkb-utils dpkg-dev file lintian appstream desktop-file-utils
jobs=$(nproc)
source tools/build-options.sh

normal_build() {
  cmake -S . -B build -G Ninja "${normal_build_options[@]}" >/dev/null
  cmake --build build -j "$jobs"
}
stage "normal build" normal_build
stage "normal tests" ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${MORVA_SKIP_SANITIZERS:-0}" != 1 ]; then
  bash tools/sanitizer-tests.sh
fi
if [ "${MORVA_SKIP_FUZZ:-0}" != 1 ]; then
  bash tools/fuzz.sh "${MORVA_FUZZ_SECONDS:-20}"
fi
