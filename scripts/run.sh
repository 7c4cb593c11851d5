#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (for instance --scene Gallery).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target quillmere
exec build/release/src/app/quillmere "$@"
