#!/usr/bin/env bash
# The first start of a French desktop, under Xvfb with a window manager:
# LANG=fr_FR.UTF-8 and no settings file. Writes docs/first-start-fr.png (the
# window and its tip of the day), docs/first-start-deformations-fr.png and
# docs/first-start-open-fr.png (the open dialog, in the home folder).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/$(basename "$0")" "$build" torvelin
base="$(mktemp -d)"
trap 'rm -rf "$base"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT
# A home as a user has one, and no settings yet.
home="$base/pilote"
mkdir -p "$home/Profils" "$home/Documents"
cp tests/data/airfoils/a18.dat "$home/Profils/a18.dat"
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=fr_FR.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_STATE_HOME="$home/.local/state" "$PWD/$build/desktop/torvelin" &
pid=$!
wid="$(xdotool search --sync --onlyvisible --name '^(.* — )?TorVelin( \*)?$' | head -n 1)"
torvelin_place_window "$wid" 900 640
sleep 1.5
# The tip of the day of a first start, over the window.
tip="$(xdotool search --onlyvisible --name '^Astuce du jour$' | head -n 1)"
torvelin_frame_shot docs/first-start-fr.png "$wid" "$tip"
xdotool key --window "$tip" Escape
sleep 0.5
xdotool windowactivate --sync "$wid"
xdotool key ctrl+d
sleep 1
deform="$(xdotool search --onlyvisible --name '^Déformations$' | head -n 1)"
torvelin_frame_shot docs/first-start-deformations-fr.png "$wid" "$deform"
xdotool key Escape
sleep 0.5
xdotool windowactivate --sync "$wid"
xdotool key ctrl+o
sleep 1.5
open="$(xdotool search --onlyvisible --name '^Ouvrir' | head -n 1)"
torvelin_frame_shot docs/first-start-open-fr.png "${open:-$wid}"
xdotool key Escape
sleep 0.3
kill "$pid"
wait "$pid" 2>/dev/null || true
[ -e "$home/.config/TorVelin/TorVelin.ini" ] && { echo "settings written:"; cat "$home/.config/TorVelin/TorVelin.ini"; }
echo docs/first-start-fr.png docs/first-start-deformations-fr.png docs/first-start-open-fr.png
