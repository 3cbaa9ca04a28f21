#!/usr/bin/env bash
# Builds the emulator's fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for the given number of seconds
# (default 600): emulator_request_fuzz (one control request buffer against the default state)
# and emulator_state_file_fuzz (the state file reader). The corpora start from hand-built
# requests and from the state files of the embedded scenarios, and are kept in
# build-fuzz/corpus-emulator-* between runs. Crashing inputs land in build-fuzz/.
# Usage: scripts/fuzz-emulator.sh [SECONDS] [request|state]
set -euo pipefail
cd "$(dirname "$0")/.."
# libclang-rt-dev holds libFuzzer and the sanitizer runtimes; clang only recommends it.
source scripts/install-deps.sh cmake ninja-build clang libclang-rt-dev nlohmann-json3-dev
seconds=${1:-600}
only=${2:-}
# clang knows no gnu_printf format attribute (the log header names it for MinGW), hence the -Wno.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -Wno-ignored-attributes"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DDRAVO_FUZZ=ON -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j 6 --target emulator_request_fuzz emulator_request_seeds emulator_state_file_fuzz \
  dravo-emu

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {  # target corpus max_len
  build-fuzz/bin/"$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$3" \
    -artifact_prefix=build-fuzz/"$1"- -print_final_stats=1 "$2"
}

if [[ -z $only || $only == request ]]; then
  corpus=build-fuzz/corpus-emulator-request
  mkdir -p "$corpus"
  build-fuzz/bin/emulator_request_seeds "$corpus"
  run emulator_request_fuzz "$corpus" 17500
fi

if [[ -z $only || $only == state ]]; then
  corpus=build-fuzz/corpus-emulator-state
  mkdir -p "$corpus"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for file in emulator/scenarios/*.json; do
    name=$(basename "$file" .json)
    build-fuzz/bin/dravo-emu init "$work/$name" --scenario "$name" >/dev/null
    for state in "$work/$name"/emu/port*.state; do
      cp "$state" "$corpus/seed-$name-$(basename "$state")"
    done
  done
  run emulator_state_file_fuzz "$corpus" 65536
fi
