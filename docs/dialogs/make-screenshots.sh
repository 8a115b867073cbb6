#!/usr/bin/env bash
# Builds the dialog picture taker and runs it under Xvfb: one PNG per dialog
# and language in docs/dialogs/.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target torvelin-dialog-shots
xvfb-run -a -s '-screen 0 1280x1024x24' "$build/desktop/dialogs/torvelin-dialog-shots" docs/dialogs
ls docs/dialogs/*.png
