#!/usr/bin/env bash
# The coordinates list and the point coordinates dialog over the running
# program, under Xvfb with a window manager: the second point highlighted
# behind them. Writes docs/dialogs/in-the-window.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/dialogs/$(basename "$0")" "$build" torvelin
config="$(mktemp -d)"
trap 'rm -rf "$config"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT
mkdir -p "$config/TorVelin"
printf '[TORVELIN]\nTips=0\nLangue=1\nTaille_Croix=6\nCouleur_Croix_Fin=255\n' >"$config/TorVelin/TorVelin.ini"
XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config/state" "$build/desktop/torvelin" tests/data/airfoils/a18.dat &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
# A size that shows the whole profile, in the screen's top-left corner.
torvelin_place_window "$wid" 1100 760
sleep 1
xdotool mousemove --window "$wid" 500 500
sleep 0.5
xdotool key ctrl+l   # the list; the focus starts on Fin
sleep 1
xdotool key Down Down Down space   # to the list's second line, then Edit
sleep 1
torvelin_frame_shot docs/dialogs/in-the-window.png "$wid"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo docs/dialogs/in-the-window.png
