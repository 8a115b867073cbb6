#!/usr/bin/env bash
# The recovery offer after a killed run and the File menu with its recent
# files, in French and in English, on the real program under Xvfb. Writes
# docs/recovery-offer-en.png, docs/recovery-offer-fr.png, docs/file-menu-en.png
# and docs/file-menu-fr.png. Needs xvfb-run, xdotool and ImageMagick's import.
# Usage: docs/make-project-shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ -z "${TORVELIN_UNDER_XVFB:-}" ]; then
    cmake --build "$build" --target torvelin torvelin-profile-bmp >/dev/null
    exec env TORVELIN_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build"
fi
program="$build/desktop/torvelin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/clarky.dat "$work/clarky.bmp" 1000 300 900
cp tests/data/airfoils/a18.dat "$work/a18.dat"
cp tests/data/airfoils/naca2412.dat "$work/naca2412.dat"

# Starts the program in language $1 with the arguments after it, and waits for its window.
start() {
    local language="$1"
    shift
    XDG_CONFIG_HOME="$work/config-$language" XDG_STATE_HOME="$work/state-$language" "$program" "$@" &
    pid=$!
    wid="$(xdotool search --sync --onlyvisible --name 'TorVelin' | head -n 1)"
    sleep 1
}

for language in 2 1; do
    suffix=$([ "$language" = 1 ] && echo fr || echo en)
    mkdir -p "$work/config-$language/TorVelin"
    printf '[TORVELIN]\r\nLangue=%s\r\nTips=0\r\nSon=0\r\nRecent1=%s\r\nRecent2=%s\r\n' "$language" \
        "$work/naca2412.dat" "$work/a18.dat" >"$work/config-$language/TorVelin/TorVelin.ini"
    # A run that puts in three points and is killed.
    start "$language" "$work/clarky.bmp"
    for at in "400 420" "600 380" "800 430"; do
        # shellcheck disable=SC2086
        xdotool mousemove --window "$wid" $at click 1
        sleep 0.2
    done
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true

    # The next start offers its outline.
    start "$language"
    import -window root -crop 1100x800+0+0 "docs/recovery-offer-$suffix.png"
    xdotool key Return # Yes, the default button
    sleep 0.5
    # The File menu, with the recent files above Exit.
    xdotool mousemove --window "$wid" 20 12 click 1
    sleep 0.7
    import -window root -crop 1100x800+0+0 "docs/file-menu-$suffix.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
ls docs/recovery-offer-*.png docs/file-menu-*.png
