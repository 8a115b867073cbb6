#!/usr/bin/env bash
# The question before an open replaces unsaved work (Yes, No, Cancel), and
# the one offer for several runs that ended without closing, on the real
# program under Xvfb with a window manager. Writes docs/ask-before-open.png
# and docs/recovery-list.png.
# Usage: docs/make-question-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source docs/window-manager.sh
torvelin_under_xvfb "docs/$(basename "$0")" "$build" torvelin torvelin-profile-bmp
program="$build/desktop/torvelin"
work="$(mktemp -d)"
trap 'rm -rf "$work"; kill "$torvelin_window_manager" 2>/dev/null || true' EXIT
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/clarky.dat "$work/clarky.bmp" 1000 300 900
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/a18.dat "$work/a18.bmp" 1000 300 900
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nLangue=2\r\nTips=0\r\nSon=0\r\n' >"$work/config/TorVelin/TorVelin.ini"

# Starts the program with the arguments given, and waits for its window.
start() {
    XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" "$program" "$@" &
    pid=$!
    wid="$(xdotool search --sync --onlyvisible --pid "$pid" --name 'TorVelin' | head -n 1)"
    torvelin_place_window "$wid" 1100 780
    sleep 1
}

# Three points on the scan, then Ctrl+O: the question comes before the dialog.
start "$work/clarky.bmp"
for at in "400 420" "600 380" "800 430"; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $at click 1
    sleep 0.2
done
xdotool key ctrl+o
sleep 0.8
torvelin_frame_shot docs/ask-before-open.png "$wid" "$(xdotool getactivewindow)"
xdotool key Escape # Cancel: the three points stay
sleep 0.3
first=$pid

# A second run beside it over the other scan (the first one is alive, so
# nothing is offered), then both killed: the next start offers both at once.
start "$work/a18.bmp"
for at in "300 400" "500 360" "700 410" "850 420"; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $at click 1
    sleep 0.2
done
kill -9 "$first" "$pid"
wait "$first" "$pid" 2>/dev/null || true

start
torvelin_frame_shot docs/recovery-list.png "$wid" "$(xdotool getactivewindow)"
xdotool key Return # Yes: the newest, chosen at the start
sleep 0.5
kill "$pid"
wait "$pid" 2>/dev/null || true
ls -l docs/ask-before-open.png docs/recovery-list.png
