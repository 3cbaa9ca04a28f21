#!/usr/bin/env bash
# Builds the parser's fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs it for the given number of seconds (default 600). The corpus starts from
# the arguments of the end-to-end cases and is kept in build-fuzz/corpus between runs.
# Usage: scripts/fuzz-parser.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
# libclang-rt-dev holds libFuzzer and the sanitizer runtimes; clang only recommends it.
source scripts/install-deps.sh cmake ninja-build clang libclang-rt-dev nlohmann-json3-dev python3
seconds=${1:-600}
# clang knows no gnu_printf format attribute (the log header names it for MinGW), hence the -Wno.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -Wno-ignored-attributes"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DDRAVO_FUZZ=ON -DDRAVO_TESTS=OFF -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j 6 --target parse_command_fuzz

corpus=build-fuzz/corpus
mkdir -p "$corpus"
# Seeds: the argument list of every end-to-end case, NUL-separated.
python3 - "$corpus" tests/e2e/cases <<'PY'
import hashlib, os, sys
sys.path.insert(0, "tests/e2e")
import run_cases
corpus, root = sys.argv[1], sys.argv[2]
for directory, _, names in os.walk(root):
    for name in names:
        if name.endswith(".case"):
            for case in run_cases.parse_case_file(os.path.join(directory, name)):
                seed = b"\0".join(a.encode() for a in case.args)
                path = os.path.join(corpus, "seed-" + hashlib.sha1(seed).hexdigest())
                with open(path, "wb") as f:
                    f.write(seed)
PY

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/bin/parse_command_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -dict=tests/fuzz/parse_command.dict -print_final_stats=1 "$corpus"
