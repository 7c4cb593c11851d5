#!/usr/bin/env bash
# Builds the project and runs every test: a build of the tool without SDL, the normal
# build, the same tests under AddressSanitizer and UBSan, and each fuzz target for a
# short while.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# A build job of this project takes well under 1 GiB; stay within the machine either way.
jobs=$(nproc)
mem_jobs=$(( $(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo) ))
if [ "$mem_jobs" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ]; then jobs=$mem_jobs; fi

echo "== formatting"
mapfile -t sources < <(git ls-files -co --exclude-standard -- 'src/*.h' 'src/*.cpp' \
    'tools/*.h' 'tools/*.cpp' 'tests/*.h' 'tests/*.cpp' 'server/*.h' 'server/*.cpp' \
    'packaging/*.cpp')
if [ ${#sources[@]} -gt 0 ]; then
    clang-format --dry-run --Werror "${sources[@]}"
fi

echo "== the core and the tool without SDL and GoogleTest"
# Unoptimised: this build only shows that nothing below the interface needs SDL.
cmake -S . -B build/nosdl -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
cmake --build build/nosdl -j "$jobs" --target quillmere-tool
build/nosdl/tools/quillmere-tool/quillmere-tool content check >/dev/null

echo "== pictures"
# The committed pictures are what their generator writes.
art_check=$(mktemp -d)
python3 tools/art/make_art.py "$art_check/art" >/dev/null
if ! diff -r -q -x README.md -x '*.png' "$art_check/art" content/art; then
    echo "content/art differs from what tools/art/make_art.py writes; run it and commit" >&2
    exit 1
fi
rm -rf "$art_check"

echo "== build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== clang-tidy"
# The game's, the tool's and the server's sources, as the release build compiles them; the
# headers they include are checked with them (.clang-tidy). The flags are g++'s: clang does
# not know all of them.
git ls-files -co --exclude-standard -- 'src/*.cpp' 'tools/*.cpp' 'server/*.cpp' 'packaging/*.cpp' |
    xargs -P "$jobs" -n 1 clang-tidy -p build/release --quiet \
        --extra-arg=-Wno-unknown-warning-option 2> >(grep -v ' generated\.$' >&2)

echo "== build and tests with AddressSanitizer and UBSan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== fuzz targets"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

echo "== all tests passed"
