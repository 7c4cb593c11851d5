#!/usr/bin/env bash
# Builds the game and the server and makes their Debian packages in build/packages:
# quillmere (the game, its tool and content) and quillmere-server (with its systemd unit).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" \
    --target quillmere quillmere-tool quillmere-server quillmere-packaging
cpack --config build/release/CPackConfig.cmake -B build/packages
ls build/packages/*.deb
