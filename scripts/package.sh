#!/usr/bin/env bash
# Builds the Debian package quorvel_<version>_amd64.deb from the Release build
# that the test command also makes, into build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
rm -rf build/package
(cd build && cpack -B "$PWD/package")
rm -rf build/package/_CPack_Packages
ls build/package/quorvel_*_amd64.deb
