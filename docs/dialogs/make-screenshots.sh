#!/usr/bin/env bash
# Builds the dialog picture taker and runs it under Xvfb with a window
# manager: one PNG per dialog and language in docs/dialogs/, each with its
# title bar as a desktop draws it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
if [ -z "${TORVELIN_UNDER_XVFB:-}" ]; then
    source .ci/setup
    torvelin_setup_screenshots
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target torvelin-dialog-shots
    exec env TORVELIN_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build"
fi
source docs/window-manager.sh
torvelin_start_window_manager
"$build/desktop/dialogs/torvelin-dialog-shots" docs/dialogs
ls docs/dialogs/*.png
