#!/usr/bin/env bash
# Builds Kinvault with warnings as errors and runs every test through CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_WERROR=ON >/dev/null
cmake --build "$here/build"
cd "$here/build"
ctest --output-on-failure -j"$(nproc)" "$@"
