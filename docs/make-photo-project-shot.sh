#!/usr/bin/env bash
# A photo's project opened again: the picture and its traced outline at once,
# the picture fitted in the window, on the real program under Xvfb with a
# window manager, the outline drawn in red over the picture's black line.
# Writes docs/photo-project.png, and docs/photo-project-nose.png: the nose
# at zoom 4 (Ctrl and the wheel over it), where the line and the points part.
# Usage: docs/make-photo-project-shot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/$(basename "$0")" "$build" torvelin torvelin-cli torvelin_picture torvelin-profile-bmp
work="$(mktemp -d)"
trap 'rm -rf "$work"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT

# A phone photo of a printed rib: grey paper, a soft line, some grain, 2000 px wide.
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/clarky.dat "$work/print.bmp" 2000 700 1800
convert "$work/print.bmp" -colorspace gray -morphology Erode Disk:1.5 -blur 0x1.2 -level 0%,88% \
    -attenuate 0.25 +noise Gaussian -quality 88 "$work/rib.jpg"
# The work saved as the window's Ctrl+S would: the trace and its project beside the photo.
XDG_STATE_HOME="$work/state" "$build/cli/torvelin-cli" --open-picture "$work/rib.jpg" --trace 160 \
    --save-tvl "$work/rib.tvl" >/dev/null

mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=2\r\nTips=0\r\nSon=0\r\nCouleur_Trait=255\r\n' >"$work/config/TorVelin/TorVelin.ini"
XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" "$build/desktop/torvelin" "$work/rib.TVL" &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name '^rib — TorVelin$' | head -n 1)"
torvelin_place_window "$wid" 1100 780
sleep 1.5
torvelin_frame_shot docs/photo-project.png "$wid"
# The nose is at the outline's left end, on the horizontal axis.
read -r nx ny <<<"61 401"
xdotool mousemove --window "$wid" "$nx" "$ny"
for _ in 1 2 3; do
    xdotool keydown ctrl click 4 keyup ctrl
    sleep 0.3
done
sleep 0.5
torvelin_frame_shot docs/photo-project-nose.png "$wid"
kill "$pid"
wait "$pid" 2>/dev/null || true
ls -l docs/photo-project.png docs/photo-project-nose.png
