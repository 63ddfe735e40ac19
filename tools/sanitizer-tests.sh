#!/usr/bin/env bash
# Builds everything (core, command-line tool, widgets, editor) and the tests
# with AddressSanitizer and UndefinedBehaviorSanitizer (clang), and runs the
# tests; any report fails the run. Leaks inside the system's libraries (fonts,
# Qt's platform plugins) are suppressed by tools/lsan.supp, ours are not.
#   tools/sanitizer-tests.sh         build, then test
#   tools/sanitizer-tests.sh build   only build (tools/run-tests.sh builds
#   tools/sanitizer-tests.sh test    and tests in separate steps)
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-all}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
source tools/build-options.sh
source tools/stage-timer.sh
# Line tables are all the sanitizers' reports need.
sanitizer_build() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DCMAKE_CXX_COMPILER=clang++ "${build_options[@]}" \
    -DMORVA_CORE_ONLY=OFF -DMORVA_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-asan -j "$(nproc)"
}
if [ "$step" != test ]; then
  stage "sanitizer build" sanitizer_build
fi
if [ "$step" != build ]; then
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  # The end-to-end scenarios drive the normal build; here they would mostly
  # measure the accessibility bus under the sanitizers.
  # Two tests a core, as in tools/run-tests.sh: many wait on a server.
  stage "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j "$((2 * $(nproc)))" -LE e2e
fi
