#!/usr/bin/env bash
# Makes a family file of 32,000 persons (or $1) from the synthetic GEDCOM file, runs every
# report, chart, exchange and validation program on it as its Print or Process button does
# (output to a text file) and prints each program's time, peak memory and output size beside
# the time of reading every NAME record once; each figure the best of 3 runs (or $2).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build-bench" --target gedsynth reportbench rundata >/dev/null
file="$(mktemp -d)/SYNTH.GED"
"$here/build-bench/tools/bench/gedsynth" "${1:-32000}" "$file"
status=0
"$here/build-bench/tools/bench/reportbench" "$file" "${2:-3}" || status=$?
rm -rf "$(dirname "$file")"
exit $status
