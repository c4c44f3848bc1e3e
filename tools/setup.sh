#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need when any is missing (the tests
# read exported GEDCOM files back with the GEDCOM reader of libgedcom-perl; tools/fuzz.sh builds
# its targets with clang and libFuzzer).
set -euo pipefail
pkgs=(g++ cmake ninja-build libgtest-dev qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core xdg-utils poppler-utils libgedcom-perl clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
