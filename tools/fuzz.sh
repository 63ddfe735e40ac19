#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time (seconds,
# default 30) from its seed corpus in fuzz/corpus/<target>. A crash, a leak
# or a timeout fails the run and leaves the input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVA_CORE_ONLY=ON -DMORVA_FUZZERS=ON -DBUILD_TESTING=OFF -DMORVA_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j "$(nproc)"
mkdir -p build-fuzz/findings
passed=0
failed=0
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  work=build-fuzz/work/$target
  mkdir -p "$work"
  echo "== fuzz_$target for ${seconds}s"
  # Inputs that once failed are replayed first.
  if [ -d "fuzz/regressions/$target" ] && ! build-fuzz/fuzz/fuzz_$target fuzz/regressions/$target/* \
       2>build-fuzz/$target-regressions.log; then
    failed=$((failed + 1))
    tail -n 40 build-fuzz/$target-regressions.log
    continue
  fi
  if ! build-fuzz/fuzz/fuzz_$target "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/$target- -print_final_stats=1 2>build-fuzz/$target.log; then
    failed=$((failed + 1))
    tail -n 40 build-fuzz/$target.log
  else
    passed=$((passed + 1))
  fi
  grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' build-fuzz/$target.log | tail -n 2 || true
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
