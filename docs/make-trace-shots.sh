#!/usr/bin/env bash
# Takes docs/trace-dialog.png and docs/trace-a4.png: the program on an X
# display of its own (Xvfb) with an A4 scan at 600 dpi (4960 x 7016) of a real
# profile, the trace dialog previewing its 160 points, then the outline after
# OK, under a window manager. Usage: docs/make-trace-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/$(basename "$0")" "$build" torvelin torvelin-profile-bmp
work="$(mktemp -d)"
trap 'rm -rf "$work"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/e387.dat "$work/a4.bmp" 4960 7016 4000
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=%s\r\nTips=0\r\nSon=0\r\nTaille_Croix=6\r\nCouleur_Croix_Point=255\r\nCouleur_Trait=16711680\r\nCouleur_Croix_Fin=32768\r\n' \
    "${TORVELIN_SHOT_LANGUAGE:-2}" >"$work/config/TorVelin/TorVelin.ini"
# A state folder of its own: no other run's outline to recover.
XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    "$build/desktop/torvelin" "$work/a4.bmp" &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
torvelin_place_window "$wid" 1100 780
sleep 1.5
# The window fits the whole page on open. The trace button sits right after
# the recognition's curve button on the toolbar.
xdotool mousemove --window "$wid" "${TORVELIN_TRACE_BUTTON_X:-713}" 37 click 1
dialog="$(timeout 30 xdotool search --sync --onlyvisible --name '^(Trace the outline|Tracer le contour)$' | head -n 1)"
sleep 2.5
torvelin_frame_shot docs/trace-dialog.png "$wid" "$dialog"
xdotool key Return
sleep 1.5
torvelin_frame_shot docs/trace-a4.png "$wid"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo docs/trace-dialog.png docs/trace-a4.png
