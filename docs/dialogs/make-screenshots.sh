#!/usr/bin/env bash
# Builds the dialog picture taker and runs it under Xvfb with a window
# manager: one PNG per dialog and language in docs/dialogs/, each with its
# title bar as a desktop draws it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/dialogs/$(basename "$0")" "$build" torvelin-dialog-shots
"$build/desktop/dialogs/torvelin-dialog-shots" docs/dialogs
ls docs/dialogs/*.png
