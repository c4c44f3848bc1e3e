#!/usr/bin/env bash
# Writes a synthetic GEDCOM file of 30,000 persons (or $1), imports it into a new family
# file, exports it again and reads it line by line as the floor; prints the three times and
# their ratios to the floor, each the best of 3 runs (or $2).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build-bench" --target gedsynth gedbench rundata >/dev/null
file="$(mktemp -d)/SYNTH.GED"
"$here/build-bench/tools/bench/gedsynth" "${1:-30000}" "$file"
"$here/build-bench/tools/bench/gedbench" "$file" "${2:-3}"
rm -rf "$(dirname "$file")"
