#!/usr/bin/env bash
# The coordinates list and the point coordinates dialog over the running
# program, under Xvfb: the second point highlighted behind them.
# Writes docs/dialogs/in-the-window.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
if [ -z "${TORVELIN_UNDER_XVFB:-}" ]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target torvelin
    exec env TORVELIN_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build"
fi
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/TorVelin"
printf '[TORVELIN]\nTips=0\nLangue=1\nTaille_Croix=6\nCouleur_Croix_Fin=255\n' >"$config/TorVelin/TorVelin.ini"
XDG_CONFIG_HOME="$config" "$build/desktop/torvelin" tests/data/airfoils/a18.dat &
pid=$!
xdotool search --sync --onlyvisible --name TorVelin >/dev/null
sleep 1
# No window manager gives the focus: ask for it, and keep the pointer over the window.
for w in $(xdotool search --onlyvisible --name TorVelin); do xdotool windowfocus "$w" 2>/dev/null || true; done
xdotool mousemove 500 500
sleep 0.5
xdotool key ctrl+l   # the list; the focus starts on Fin
sleep 1
xdotool key Down Down Down space   # to the list's second line, then Edit
sleep 1
import -window root -crop 1100x800+0+0 docs/dialogs/in-the-window.png
kill "$pid"
wait "$pid" 2>/dev/null || true
echo docs/dialogs/in-the-window.png
