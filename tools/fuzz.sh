#!/usr/bin/env bash
# Builds the libFuzzer targets and runs every one for a bounded time (seconds,
# default 20) from its seed corpus in fuzz/corpus/<target>; a target without
# seeds fails the run. The keyboard-open target runs a second time on inputs
# up to 64 KB and fails on any input that takes more than 100 ms of
# processor time, so that quadratic work shows. A crash, a leak or a hang
# fails the run and leaves the input in build-fuzz/findings/. Targets run side
# by side, one per core; their reports print in order once all have ended.
#   tools/fuzz.sh [SECONDS]       build, then run
#   tools/fuzz.sh build           only build (tools/run-tests.sh builds, then
#   tools/fuzz.sh run [SECONDS]   runs the fuzzers beside the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
step=all
case "${1:-}" in
  build) step=build ;;
  run) step=run; shift ;;
esac
seconds=${1:-20}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
source tools/build-options.sh
source tools/stage-timer.sh
# Line tables are all a finding's report needs.
fuzz_build() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++ "${build_options[@]}" \
    -DMORVA_CORE_ONLY=ON -DMORVA_FUZZERS=ON -DBUILD_TESTING=OFF -DMORVA_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  # Only the fuzz targets and what they link: the tool and the rest of the
  # core-only build are built and tested by the other stages.
  cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets
}
if [ "$step" != run ]; then
  stage "fuzz build" fuzz_build
fi
[ "$step" != build ] || exit 0
# An input that runs for a minute hangs. libFuzzer counts the clock, not
# processor time, and beside the tests a fuzzer of idle priority may wait
# seconds for a core (tools/run-tests.sh).
hang=60
mkdir -p build-fuzz/findings build-fuzz/results
rm -f build-fuzz/results/*
# Executions a second from a run's final statistics ("-" when the run ended
# before printing them).
exec_rate() {
  local rate
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$1" 2>/dev/null | tail -n 1)
  echo "${rate:--}"
}
# One target's runs. What it prints goes to build-fuzz/results/<target>.out
# and its verdict ("passed"/"failed") to .status, so that targets can run
# side by side and still report one after another.
run_target() {
  local target=$1 seeds=fuzz/corpus/$1 work=build-fuzz/work/$1 status=passed
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "== fuzz_$target has no seeds in $seeds"
    echo failed > build-fuzz/results/$target.status
    return
  fi
  mkdir -p "$work"
  echo "== fuzz_$target for ${seconds}s"
  # Inputs that once failed are replayed first.
  if [ -d "fuzz/regressions/$target" ] && ! build-fuzz/fuzz/fuzz_$target fuzz/regressions/$target/* \
       2>build-fuzz/$target-regressions.log; then
    tail -n 40 build-fuzz/$target-regressions.log
    echo failed > build-fuzz/results/$target.status
    return
  fi
  if ! build-fuzz/fuzz/fuzz_$target "$work" "$seeds" -max_total_time="$seconds" -timeout=$hang \
       -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/$target- -print_final_stats=1 2>build-fuzz/$target.log; then
    status=failed
    tail -n 40 build-fuzz/$target.log
  fi
  grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' build-fuzz/$target.log | tail -n 2 || true
  printf '%-28s %10s exec/s\n' "fuzz_$target" "$(exec_rate build-fuzz/$target.log)" > build-fuzz/results/$target.rate
  if [ "$target" = keyboard_open ]; then
    echo "== fuzz_$target on inputs up to 64 KB, 100 ms each, for ${seconds}s"
    if ! MORVA_FUZZ_INPUT_MS=100 build-fuzz/fuzz/fuzz_$target "$work" "$seeds" -max_total_time="$seconds" \
         -max_len=65536 -detect_leaks=0 -timeout=$hang -rss_limit_mb=2048 \
         -artifact_prefix=build-fuzz/findings/$target-slow- -print_final_stats=1 2>build-fuzz/$target-slow.log; then
      status=failed
      tail -n 40 build-fuzz/$target-slow.log
    fi
    grep -E 'Done [0-9]+ runs' build-fuzz/$target-slow.log | tail -n 1 || true
    printf '%-28s %10s exec/s\n' "fuzz_$target (64 KB)" "$(exec_rate build-fuzz/$target-slow.log)" \
      >> build-fuzz/results/$target.rate
  fi
  echo "$status" > build-fuzz/results/$target.status
}
read -r -a targets < <(tr ';' ' ' < build-fuzz/fuzz/targets.txt; echo)
# keyboard_open, the slowest and the one that reads the most, runs twice in
# one slot and starts last: beside the tests (tools/run-tests.sh) the
# others, which reach their coverage in a few seconds, take what processor
# time the tests leave, and keyboard_open has its core to itself once they
# have ended.
targets=($(printf '%s\n' "${targets[@]}" | grep -vx keyboard_open) keyboard_open)
# Each run is one process on one core: as many run at once as there are
# cores, so the whole stage takes the time of a few targets, not of all.
fuzz_all() {
  running=0
  for target in "${targets[@]}"; do
    if [ "$running" -ge "$(nproc)" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    run_target "$target" > build-fuzz/results/$target.out 2>&1 &
    running=$((running + 1))
  done
  wait || true
}
stage fuzzing fuzz_all
passed=0
failed=0
for target in "${targets[@]}"; do
  cat build-fuzz/results/$target.out
  if [ "$(cat build-fuzz/results/$target.status 2>/dev/null)" = passed ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done
echo "== executions a second, ${seconds}s each"
for target in "${targets[@]}"; do
  cat build-fuzz/results/$target.rate 2>/dev/null || true
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
