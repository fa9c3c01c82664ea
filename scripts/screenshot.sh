#!/usr/bin/env bash
# Takes the README's pictures of the main window: builds the real window,
# shows it on a virtual X server (Xvfb), loads an AVR source through "Öffnen"
# and saves what the screen shows to docs/screenshot.png. With --assemble it
# assembles a copy of the source (docs/assembler-demo.asm unless named) and
# saves the window with its message pane to docs/assembler.png. With --find
# it opens the "Suchen" dialog beside the window, "ldi" found, and saves
# docs/find.png.
#
#     bash scripts/screenshot.sh [source file]
#     bash scripts/screenshot.sh --assemble [source file]
#     bash scripts/screenshot.sh --find [source file]
set -euo pipefail
cd "$(dirname "$0")/.."
mode=()
default_source=docs/blink.asm
picture=docs/screenshot.png
if [ "${1:-}" = "--assemble" ]; then
    shift
    mode=(--assemble)
    default_source=docs/assembler-demo.asm
    picture=docs/assembler.png
elif [ "${1:-}" = "--find" ]; then
    shift
    mode=(--find ldi)
    picture=docs/find.png
fi
source_file="$(realpath "${1:-$default_source}")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target app_window_screenshot
mkdir -p docs
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    build/tests/app/app_window_screenshot "${mode[@]}" "$source_file" "$picture"
echo "$picture"
