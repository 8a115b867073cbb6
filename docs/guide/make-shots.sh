#!/usr/bin/env bash
# The pictures of the user guide, under Xvfb with a window manager: a photo
# of a rib (docs/guide/rib.jpg, made here) opened as a picture, its outline
# traced with the trace dialog, checked in the coordinates list, and the File
# menu that saves and exports it. Writes docs/guide/*.png. Usage: docs/guide/make-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/guide/$(basename "$0")" "$build" torvelin torvelin-profile-bmp
work="$(mktemp -d /tmp/ribs-XXXX)"
trap 'rm -rf "$work"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT

# A phone photo of a printed rib: grey, lit unevenly, a little blurred and grainy.
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/clarky.dat "$work/print.bmp" 1000 300 900
convert "$work/print.bmp" -colorspace gray -morphology Erode Disk:1.5 -blur 0x1.2 \
    \( -size 1000x300 gradient:'#f4f4f4-#a8a8a8' -rotate 90 -resize 1000x300\! \) -compose multiply -composite \
    -seed 18 -attenuate 0.4 +noise Gaussian -quality 88 docs/guide/rib.jpg
cp docs/guide/rib.jpg "$work/rib.jpg"
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=2\r\nTips=0\r\nSon=0\r\nTaille_Croix=3\r\nCouleur_Croix_Point=255\r\nCouleur_Trait=16711680\r\nCouleur_Croix_Fin=32768\r\nREP_INSTALL=%s\r\n' \
    "$work" >"$work/config/TorVelin/TorVelin.ini"

out=docs/guide
# shot NAME [WID...]: the main window and the windows given.
shot() {
    local name=$1
    shift
    torvelin_frame_shot "$out/$name.png" "$wid" "$@"
    echo "$out/$name.png"
}

cd "$work"
XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" "$OLDPWD/$build/desktop/torvelin" rib.jpg &
pid=$!
cd "$OLDPWD"
wid="$(xdotool search --sync --onlyvisible --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
torvelin_place_window "$wid" 1100 760
# The picture opens after the first paint, its cut behind the threshold dialog.
dialog="$(timeout 20 xdotool search --sync --onlyvisible --name '^Black and white threshold$' | head -n 1)"
sleep 1
xdotool windowmove "$dialog" 540 540   # moved by hand into the window's free corner
sleep 1
shot open-picture "$dialog"
xdotool key Return   # OK keeps the cut
sleep 1

# The trace button, beside the recognition's curve button: its dialog
# previews the points over the picture.
xdotool mousemove --window "$wid" 713 37 click 1
dialog="$(timeout 20 xdotool search --sync --onlyvisible --name '^Trace the outline$' | head -n 1)"
sleep 2
shot trace "$dialog"
xdotool key Return   # OK puts the points in
sleep 1.5
xdotool windowsize "$wid" 1100 780   # the trailing-edge line comes with the next paint
sleep 1
xdotool mousemove --window "$wid" 970 402
sleep 0.5
shot traced

xdotool key ctrl+l   # the coordinates list
sleep 1
shot check
xdotool mousemove 346 279 click 1   # End closes the list
sleep 0.5

xdotool mousemove --window "$wid" 20 10 click 1   # the File menu
sleep 1
shot file-menu
xdotool key Escape
sleep 0.5

kill "$pid"
wait "$pid" 2>/dev/null || true
