#!/usr/bin/env bash
# Rewrites the stored tool outputs in tests/golden/ from the commands listed in
# tests/golden/golden.list, run as the golden tests run them. Use it when a change of the
# output is meant, and read the diff before committing it.
# Usage: scripts/update-golden.sh [TOOL]   (default: the release build's quillmere-tool)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="$(realpath "${1:-$here/build/release/tools/quillmere-tool/quillmere-tool}")"
if [ ! -x "$tool" ]; then
    echo "update-golden: no tool at $tool; build it first" >&2
    exit 1
fi
golden="$here/tests/golden"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

while read -r file rest; do
    case "$file" in '' | '#'*) continue ;; esac
    rest="${rest//\{fixtures\}/$here/tests/fixtures}"
    rest="${rest//\{content\}/$here/content}"
    folder="$scratch/$file"
    mkdir "$folder"
    IFS=';' read -ra steps <<<"$rest"
    for step in "${steps[@]}"; do
        read -ra args <<<"$step"
        if ! (cd "$folder" && "$tool" "${args[@]}") >>"$folder.out"; then
            echo "update-golden: $file: quillmere-tool${step% } failed" >&2
            exit 1
        fi
    done
    mv "$folder.out" "$golden/$file"
    echo "wrote tests/golden/$file"
done <"$golden/golden.list"
