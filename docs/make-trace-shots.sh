#!/usr/bin/env bash
# Takes docs/trace-dialog.png and docs/trace-a4.png: the program on an X
# display of its own (Xvfb) with an A4 scan at 600 dpi (4960 x 7016) of a real
# profile, the trace dialog previewing its 160 points, then the outline after
# OK. Needs xvfb-run, xdotool and ImageMagick's import.
# Usage: docs/make-trace-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ -z "${TORVELIN_UNDER_XVFB:-}" ]; then
    cmake --build "$build" --target torvelin torvelin-profile-bmp >/dev/null
    exec env TORVELIN_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/e387.dat "$work/a4.bmp" 4960 7016 4000
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=%s\r\nTips=0\r\nSon=0\r\nTaille_Croix=6\r\nCouleur_Croix_Point=255\r\nCouleur_Trait=16711680\r\nCouleur_Croix_Fin=32768\r\n' \
    "${TORVELIN_SHOT_LANGUAGE:-2}" >"$work/config/TorVelin/TorVelin.ini"
# A state folder of its own: no other run's outline to recover.
XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    "$build/desktop/torvelin" "$work/a4.bmp" &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name 'TorVelin$' | head -n 1)"
sleep 1.5
for w in $(xdotool search --onlyvisible --name TorVelin); do xdotool windowfocus "$w" 2>/dev/null || true; done
# The window fits the whole page on open. The trace button sits right after
# the recognition's curve button (x 684) on the toolbar.
xdotool mousemove --window "$wid" "${TORVELIN_TRACE_BUTTON_X:-713}" 37 click 1
sleep 2.5
import -window root -crop 1100x800+0+0 docs/trace-dialog.png
xdotool key Return
sleep 1.5
import -window root -crop 1100x800+0+0 docs/trace-a4.png
kill "$pid"
wait "$pid" 2>/dev/null || true
echo docs/trace-dialog.png docs/trace-a4.png
