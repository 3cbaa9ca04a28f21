#!/usr/bin/env bash
# Installs what the build needs, builds both hosts and runs every test: the Linux build under
# AddressSanitizer and UndefinedBehaviorSanitizer, its concurrency tests once more under
# ThreadSanitizer, the Windows build (MinGW-w64) under Wine with a prefix of its own. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
((jobs <= 6)) || jobs=6

# Debian's wine64 holds the loader (/usr/lib/wine/wine64), which is all the tests need; python3
# runs the end-to-end cases.
# prometheus and prometheus-node-exporter check the exporter's output; man-db renders the man
# page; dpkg-dev gives the Debian package its dependencies.
packages=(cmake ninja-build g++ clang-format libgtest-dev googletest libbenchmark-dev nlohmann-json3-dev
          g++-mingw-w64-x86-64-posix wine64 python3 prometheus prometheus-node-exporter man-db
          dpkg-dev)
source scripts/install-deps.sh "${packages[@]}"

echo "== Format check"
scripts/check-format.sh

echo "== Linux build (ASan + UBSan)"
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVO_SANITIZE=ON \
  -DDRAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san --output-on-failure --timeout 300 -j "$jobs"

echo "== Linux build (ThreadSanitizer), the concurrency tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVO_TSAN=ON -DDRAVO_BENCHMARKS=OFF \
  >/dev/null
cmake --build build-tsan -j "$jobs" --target dravo_concurrency_tests
ctest --test-dir build-tsan -L concurrency --output-on-failure --timeout 300 -j "$jobs"

echo "== Windows build (MinGW-w64, tests under Wine)"
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build-win -j "$jobs"
source scripts/wine-env.sh "$root/build-win"
trap dravo_wine_stop EXIT
# One test per Wine prefix of the pool at a time. Under Wine the tests mostly wait (for
# processes to start, the wineserver, the emulated controller), so the pool runs more of them
# than there are cores.
ctest --test-dir build-win --output-on-failure --timeout 300 -j "$(cat build-win/wine-prefix-count)"

echo "== Packages (Debian package installed and removed; Windows ZIP under Wine)"
scripts/package-test.sh build-win
