# Sourced by the picture scripts from the repository folder: their run again
# inside an X display of their own (Xvfb), a light window manager there, so
# the windows get their title bars, the focus and their places as on a
# desktop, and a shot of windows with their frames.

# Outside the display: installs what the picture scripts need, builds the
# targets and runs the calling script (its path from the repository folder)
# again under Xvfb with the build folder.
# Inside it, starts the window manager. Usage: torvelin_under_xvfb SCRIPT BUILD TARGET...
torvelin_under_xvfb() {
    local script=$1 build=$2
    shift 2
    if [ -n "${TORVELIN_UNDER_XVFB:-}" ]; then
        torvelin_start_window_manager
        return
    fi
    source .ci/setup
    torvelin_setup_screenshots
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target "$@"
    exec env TORVELIN_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$script" "$build"
}

# Starts openbox on $DISPLAY and waits until it manages the screen; it is
# stopped when the calling shell exits.
torvelin_start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    torvelin_window_manager=$!
    trap 'kill "$torvelin_window_manager" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start" >&2
    return 1
}

# Sizes the window to WIDTH x HEIGHT and puts its frame in the screen's
# top-left corner (the program's windows place by their client area).
torvelin_place_window() {
    local wid=$1 l t
    read -r l _ t _ < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
    xdotool windowsize "$wid" "$2" "$3" windowmove "$wid" "${l:-0}" "${t:-0}"
}

# The window's frame on the screen, title bar and borders included, as
# WIDTHxHEIGHT+X+Y for import's -crop.
torvelin_frame_geometry() {
    local wid=$1 x y w h l r t b
    eval "$(xwininfo -id "$wid" | sed -n \
        -e 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p' -e 's/^ *Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p' \
        -e 's/^ *Width: *\([0-9]*\)/w=\1/p' -e 's/^ *Height: *\([0-9]*\)/h=\1/p')"
    read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
    echo "$((w + ${l:-0} + ${r:-0}))x$((h + ${t:-0} + ${b:-0}))+$((x - ${l:-0}))+$((y - ${t:-0}))"
}

# Saves what the screen shows of the windows' frames, all in one picture
# (the smallest rectangle that holds them): OUT WID [WID...].
torvelin_frame_shot() {
    local out=$1 wid g x0=99999 y0=99999 x1=0 y1=0 w h x y
    shift
    for wid in "$@"; do
        g=$(torvelin_frame_geometry "$wid")
        IFS='x+' read -r w h x y <<<"$g"
        ((x < x0)) && x0=$x
        ((y < y0)) && y0=$y
        ((x + w > x1)) && x1=$((x + w))
        ((y + h > y1)) && y1=$((y + h))
    done
    ((x0 < 0)) && x0=0
    ((y0 < 0)) && y0=0
    import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$out"
}
