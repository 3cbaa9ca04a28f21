#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs them side by side for the given number of seconds each (default 600).
# Each target starts from its seed corpus in tests/fuzz/corpus/<target>/; what it finds beyond
# that is kept in build-fuzz/corpus/<target>/ between runs, crashing inputs and the log of each
# run land in build-fuzz/. Exits non-zero when a target fails (a crash, a leak, a broken check)
# or cannot be built, so that a harness that rots fails CI.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
# libclang-rt-dev holds libFuzzer and the sanitizer runtimes; clang only recommends it.
source scripts/install-deps.sh cmake ninja-build clang libclang-rt-dev nlohmann-json3-dev
seconds=${1:-600}
shift || true
all=(parse_command_fuzz emulator_request_fuzz emulator_state_file_fuzz scenario_fuzz
     log_config_fuzz sim_flag_fuzz evtd_request_fuzz evtd_ring_fuzz sim_request_fuzz
     sim_response_fuzz)
targets=("${@:-${all[@]}}")
jobs=$(nproc)
((jobs <= 6)) || jobs=6

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DDRAVO_FUZZ=ON -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

max_len() {
  case $1 in
    emulator_request_fuzz) echo 17500 ;;
    emulator_state_file_fuzz | scenario_fuzz) echo 65536 ;;
    evtd_request_fuzz) echo 2048 ;;
    evtd_ring_fuzz) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")"
           -artifact_prefix="build-fuzz/$target-" -print_final_stats=1)
  [[ ! -f tests/fuzz/$target.dict ]] || options+=(-dict="tests/fuzz/$target.dict")
  build-fuzz/bin/"$target" "${options[@]}" "build-fuzz/corpus/$target" \
    "tests/fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then result=ok; else result=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$target.log")
  coverage=$(grep -o 'cov: [0-9]*' "build-fuzz/$target.log" | tail -1 || true)
  echo "$target: $result, ${runs:-0} runs in ${seconds} s, ${coverage:-cov: ?}"
  ((failed == 0)) || [[ $result == ok ]] || tail -n 40 "build-fuzz/$target.log"
done
exit "$failed"
