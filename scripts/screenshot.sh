#!/usr/bin/env bash
# Takes the README's picture of the main window: builds the real window, shows
# it on a virtual X server (Xvfb), loads an AVR source through "Öffnen" and
# saves what the screen shows to docs/screenshot.png.
#
#     bash scripts/screenshot.sh [source file]
set -euo pipefail
cd "$(dirname "$0")/.."
source_file="$(realpath "${1:-docs/blink.asm}")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target app_window_screenshot
mkdir -p docs
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    build/tests/app/app_window_screenshot "$source_file" docs/screenshot.png
echo "docs/screenshot.png"
