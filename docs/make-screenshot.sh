#!/usr/bin/env bash
# Takes docs/screenshot.png: the program on an X display of its own (Xvfb)
# with the scan of a real profile, traced by the automatic recognition, the
# pointer resting on the trailing edge. Needs xvfb-run, xdotool and
# ImageMagick's import. Usage: docs/make-screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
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
XDG_CONFIG_HOME="$WORK/config" "$PROGRAM" "$WORK/clarky.bmp" &
pid=$!
wid="$(xdotool search --sync --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
sleep 1
# The recognition button, 27th entry of the toolbar (below the menu bar).
xdotool mousemove --window "$wid" 684 37 click 1
sleep 1
# The pointer over the trailing edge, where the outline starts.
xdotool mousemove --window "$wid" 970 402
sleep 1
import -window "$wid" "$OUT"
kill "$pid"
SHOT
WORK="$work" PROGRAM="$PWD/$build/desktop/torvelin" OUT="$PWD/docs/screenshot.png" \
    xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/shoot.sh"
echo "docs/screenshot.png written"
