#!/usr/bin/env bash
# Takes docs/picture-filled-rib.png: the program on an X display of its own
# (Xvfb) under a window manager, opening the photo of a filled rib (a Clark Y
# cut from dark card on a light table) with "Open a photo or drawing…"; behind
# the threshold dialog the cut shows its ink grey and the thinned line black
# over it. Usage: docs/make-picture-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/$(basename "$0")" "$build" torvelin
work="$(mktemp -d)"
trap 'rm -rf "$work"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT
# The rib as a polygon in photo pixels: chord 1500, leading edge at (150, 350).
polygon="$(awk 'NR > 1 && NF == 2 { printf "%.1f,%.1f ", 150 + $1 * 1500, 350 - $2 * 1500 }' tests/data/airfoils/clarky.dat)"
convert -size 1800x700 xc:'#d9d4c8' -fill '#2b2620' -draw "polygon $polygon" -blur 0x1.2 \
    -attenuate 0.4 +noise Gaussian "$work/rib.png"
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=%s\r\nTips=0\r\nSon=0\r\n' "${TORVELIN_SHOT_LANGUAGE:-2}" >"$work/config/TorVelin/TorVelin.ini"
XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    "$build/desktop/torvelin" "$work/rib.png" &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
# The size the window opens at on this screen: the dialog, placed low over
# it as it opens, stays inside.
torvelin_place_window "$wid" 1100 800
dialog="$(timeout 30 xdotool search --sync --onlyvisible --name '^(Black and white threshold|Seuil noir et blanc)$' | head -n 1)"
# Low over the window but inside it, as a user would leave it.
xdotool windowmove "$dialog" 370 560
sleep 2
torvelin_frame_shot docs/picture-filled-rib.png "$wid" "$dialog"
xdotool key Escape
sleep 0.5
kill "$pid"
wait "$pid" 2>/dev/null || true
echo docs/picture-filled-rib.png
