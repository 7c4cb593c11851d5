#!/usr/bin/env bash
# Prints a table of battle win rates: one row per army, one column per expedition target,
# each cell the victories out of RUNS seeds. Used when tuning the tables.
# Usage: scripts/win-rates.sh [TOOL] [RUNS] [TABLES]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$here/build/release/tools/quillmere-tool/quillmere-tool}"
runs="${2:-10}"
tables="${3:-$here/content/tables.json}"
targets=$("$tool" content check "$tables" | sed -E 's/.* ([0-9]+) expedition targets.*/\1/')

# squads | leader (template:level) | label
armies=(
    "1:1|16:0|1 militia squad, quality-1 hero L0"
    "1:2|16:0|2 militia squads, quality-1 hero L0"
    "1:4|16:1|4 militia, quality-1 L1"
    "1:4,2:2|11:2|4 militia + 2 slingers, quality-2 L2"
    "1:4,6:2|11:3|4 militia + 2 archers, quality-2 L3"
    "3:2,1:4,6:2|11:3|2 spear + 4 militia + 2 archers, quality-2 L3"
    "3:3,1:3,6:4|11:4|3 spear + 3 militia + 4 archers, quality-2 L4"
    "3:3,1:3,6:4|1:8|the same army, quality-5 L8"
    "3:4,4:4,6:4|8:6|4 spear + 4 sword + 4 archers, quality-3 L6"
    "5:5,4:5,7:5|6:9|5 shield + 5 sword + 5 crossbow, quality-4 L9"
    "5:5,9:5,7:5,10:5|6:12|5 shield + 5 heavy horse + 5 crossbow + 5 guards, quality-4 L12"
)

printf '| army |'
for ((t = 0; t < targets; t++)); do printf ' %d |' "$t"; done
printf '\n|---|'
for ((t = 0; t < targets; t++)); do printf -- '---|'; done
printf '\n'
for entry in "${armies[@]}"; do
    IFS='|' read -r squads leader label <<<"$entry"
    printf '| %s |' "$label"
    for ((t = 0; t < targets; t++)); do
        line=$("$tool" battle --content "$tables" --target "$t" --squads "$squads" \
            --leader "$leader" --runs "$runs" --speed 2)
        won=$(sed -E 's/won ([0-9]+) of.*/\1/' <<<"$line")
        printf ' %s/%s |' "$won" "$runs"
    done
    printf '\n'
done
