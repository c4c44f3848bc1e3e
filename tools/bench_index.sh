#!/usr/bin/env bash
# Builds the name index of a family file of 32,000 persons (or $1) with four keys and prints
# the time beside the time of reading every NAME record once.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build-bench" --target kvbench_index rundata >/dev/null
"$here/build-bench/tools/bench/kvbench_index" "${1:-32000}"
