#!/usr/bin/env bash
# Takes over the highlighting of the golden sources after a deliberate change:
# writes each tests/rules/golden/<name>.asm's token listing to <name>.tokens.
# Review the difference (git diff) before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target quorvel-highlight
for source in tests/rules/golden/*.asm; do
    listing="${source%.asm}.tokens"
    build/tools/quorvel-highlight tokens "$source" >"$listing"
    rm -f "$listing.new"
    echo "$listing"
done
