#!/usr/bin/env bash
# Takes docs/screenshot.png: the program on an X display of its own (Xvfb)
# under a window manager, with the scan of a real profile, traced by the
# automatic recognition, the pointer resting on the trailing edge.
# Usage: docs/make-screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source .ci/setup
torvelin_setup_screenshots
cmake --build "$build" --target torvelin torvelin-profile-bmp >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/clarky.dat "$work/clarky.bmp" 1000 300 900
# Coloured marks, as a user sets them in the graphics parameters.
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=2\r\nTips=0\r\nSon=0\r\nTaille_Croix=3\r\nCouleur_Croix_Point=255\r\nCouleur_Trait=16711680\r\nCouleur_Croix_Fin=32768\r\n' \
    >"$work/config/TorVelin/TorVelin.ini"

cat >"$work/shoot.sh" <<'SHOT'
set -euo pipefail
source docs/window-manager.sh
torvelin_start_window_manager
XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" "$PROGRAM" "$WORK/clarky.bmp" &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
torvelin_place_window "$wid" 1100 780
sleep 1
# The recognition button, 27th entry of the toolbar (below the menu bar).
xdotool mousemove --window "$wid" 684 37 click 1
sleep 1
# The trailing-edge line follows the outline one paint late: the window is
# brought to its full size, and that paint draws it.
xdotool windowsize "$wid" 1100 800
sleep 1
# The pointer over the trailing edge, where the outline starts.
xdotool mousemove --window "$wid" 970 402
sleep 1
torvelin_frame_shot "$OUT" "$wid"
kill "$pid"
SHOT
WORK="$work" PROGRAM="$PWD/$build/desktop/torvelin" OUT="$PWD/docs/screenshot.png" \
    xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/shoot.sh"
echo "docs/screenshot.png written"
