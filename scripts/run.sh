#!/usr/bin/env bash
# Builds the project and starts it. Until the game's window exists, this runs the
# command-line tool over the same core and shows its help.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target quillmere-tool
exec build/release/tools/quillmere-tool/quillmere-tool "${@:---help}"
