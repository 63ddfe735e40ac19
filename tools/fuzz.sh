#!/usr/bin/env bash
# Builds the libFuzzer targets and runs every one for a bounded time (seconds,
# default 20) from its seed corpus in fuzz/corpus/<target>; a target without
# seeds fails the run. The keyboard-open target runs a second time on inputs
# up to 64 KB and fails on any input that takes more than 100 ms of
# processor time, so that quadratic work shows. A crash, a leak or a timeout
# fails the run and leaves the input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
source tools/compiler-cache.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ "${compiler_cache[@]}" \
  -DMORVA_CORE_ONLY=ON -DMORVA_FUZZERS=ON -DBUILD_TESTING=OFF -DMORVA_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Only the fuzz targets and what they link: the tool and the rest of the
# core-only build are built and tested by the other stages.
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets
mkdir -p build-fuzz/findings
passed=0
failed=0
summary=()
# Executions a second from a run's final statistics ("-" when the run ended
# before printing them).
exec_rate() {
  local rate
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$1" 2>/dev/null | tail -n 1)
  echo "${rate:--}"
}
read -r -a targets < <(tr ';' ' ' < build-fuzz/fuzz/targets.txt; echo) 
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/$target
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "== fuzz_$target has no seeds in $seeds"
    failed=$((failed + 1))
    continue
  fi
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
  summary+=("$(printf '%-28s %10s exec/s' "fuzz_$target" "$(exec_rate build-fuzz/$target.log)")")
  if [ "$target" = keyboard_open ]; then
    echo "== fuzz_$target on inputs up to 64 KB, 100 ms each, for ${seconds}s"
    if ! MORVA_FUZZ_INPUT_MS=100 build-fuzz/fuzz/fuzz_$target "$work" "$seeds" -max_total_time="$seconds" \
         -max_len=65536 -detect_leaks=0 -timeout=10 -rss_limit_mb=2048 \
         -artifact_prefix=build-fuzz/findings/$target-slow- -print_final_stats=1 2>build-fuzz/$target-slow.log; then
      failed=$((failed + 1))
      tail -n 40 build-fuzz/$target-slow.log
    fi
    grep -E 'Done [0-9]+ runs' build-fuzz/$target-slow.log | tail -n 1 || true
    summary+=("$(printf '%-28s %10s exec/s' "fuzz_$target (64 KB)" "$(exec_rate build-fuzz/$target-slow.log)")")
  fi
done
echo "== executions a second, ${seconds}s each"
printf '%s\n' "${summary[@]}"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
