#!/usr/bin/env bash
# Builds Kinvault and starts it in the user's start folder (~/Kinvault, or $KINVAULT_HOME),
# copying in every shipped definition file that is not there yet. The program is qrkmain,
# or the one named first: ./run.sh bytscop.
set -euo pipefail
program=qrkmain
case "${1:-}" in
qrkmain | bytscop)
  program="$1"
  shift
  ;;
esac
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build"
dest="${KINVAULT_HOME:-$HOME/Kinvault}"
mkdir -p "$dest"
# Never overwrite: customized definitions and family files survive a rebuild.
(cd "$here/build/run" && find . -mindepth 1 ! -name .stamp -print0) |
  while IFS= read -r -d '' f; do
    if [ -d "$here/build/run/$f" ]; then
      mkdir -p "$dest/$f"
    elif [ ! -e "$dest/$f" ]; then
      cp "$here/build/run/$f" "$dest/$f"
    fi
  done
cd "$dest"
exec "$here/build/src/app/$program" "$@"
