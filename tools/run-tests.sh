#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build
# and all its tests; everything again under AddressSanitizer and
# UndefinedBehaviorSanitizer with every test but the end-to-end scenarios
# (tools/sanitizer-tests.sh); and each fuzzer for a bounded time
# (tools/fuzz.sh). MORVA_SKIP_SANITIZERS=1 and MORVA_SKIP_FUZZ=1 skip those
# stages; MORVA_FUZZ_SECONDS sets the fuzzing time per target (default 15).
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

sanitizers=$([ "${MORVA_SKIP_SANITIZERS:-0}" = 1 ] || echo yes)
fuzz=$([ "${MORVA_SKIP_FUZZ:-0}" = 1 ] || echo yes)

# The builds first, each on every core.
normal_build() {
  cmake -S . -B build -G Ninja "${normal_build_options[@]}" >/dev/null
  cmake --build build -j "$jobs"
}
stage "normal build" normal_build
[ -z "$sanitizers" ] || bash tools/sanitizer-tests.sh build
[ -z "$fuzz" ] || bash tools/fuzz.sh build

# Then the tests, with the fuzzers beside them: the tests spend most of
# their time waiting (for the X server, D-Bus and the accessibility bus), and
# the fuzzers take the processor time they leave instead of running after
# them. The fuzzers run as idle-time processes (SCHED_IDLE), so that they
# take only the time the tests leave and never slow a test down. Their report
# prints once the tests have passed; a failing test ends them (job control
# gives them a process group of their own).
if [ -n "$fuzz" ]; then
  set -m
  # 15 s a target: on a 2-core machine the fuzzers then end about when the
  # tests do, and most targets reach all the coverage they reach in 20 s
  # within their first 10 (docs/performance.md).
  chrt --idle 0 bash tools/fuzz.sh run "${MORVA_FUZZ_SECONDS:-15}" > build-fuzz/run.log 2>&1 &
  fuzzing=$!
  set +m
  trap 'kill -- -"$fuzzing" 2>/dev/null || true' EXIT
fi
# Two tests a core: most of them wait more than they compute.
stage "normal tests" ctest --test-dir build --output-on-failure -j "$((2 * jobs))"
[ -z "$sanitizers" ] || bash tools/sanitizer-tests.sh test
if [ -n "$fuzz" ]; then
  fuzzed=0
  stage "fuzzing after the tests" wait "$fuzzing" || fuzzed=$?
  trap - EXIT
  cat build-fuzz/run.log
  exit "$fuzzed"
fi
