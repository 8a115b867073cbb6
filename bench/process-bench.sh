#!/usr/bin/env bash
# The whole desktop program as a user starts it, on an X display of its own
# (Xvfb), beside the floor of a bare Qt Widgets main window built here with
# the same build type: time from start to the window shown and to its first
# painted pixels, and resident memory once idle; the program alone and with
# an A4 600 dpi scan given on the command line, that row also timed to the
# first frame showing the scan, and the program with run folders in its state
# folder but nothing to offer (one a live run holds, one a killed run left
# without a snapshot, made again before each start). Medians of RUNS runs;
# each probe is bounded by 20 s, and the whole bench by 70 s a run.
# Usage: bench/process-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-15}"
cmake --build "$build" --target torvelin torvelin-profile-bmp >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake -S bench/process -B "$work/floor" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/floor" >/dev/null
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/naca2412.dat "$work/a4.bmp" 4960 7016 4000
mkdir -p "$work/config/TorVelin"
printf '[TORVELIN]\r\nTips=0\r\nSon=0\r\n' >"$work/config/TorVelin/TorVelin.ini"

mkdir -m 700 -p "$work/empty-state" "$work/state/TorVelin/run-live"
printf 'pid 1 started 0' >"$work/state/TorVelin/run-live/RUN.LOCK"
# The holder keeps the lock's descriptor through its exec: killing it frees the lock.
(exec 9>>"$work/state/TorVelin/run-live/RUN.LOCK" && flock 9 && exec sleep 100000) >/dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

cat >"$work/measure.sh" <<'RUN'
set -euo pipefail
probe="$WORK/floor/window-probe"
left="$WORK/state/TorVelin/run-0000000killed"
for ((i = 0; i < RUNS; ++i)); do
    echo "floor $("$probe" "$WORK/floor/bare-window")"
    echo "program $(XDG_STATE_HOME="$WORK/empty-state" XDG_CONFIG_HOME="$WORK/config" "$probe" "$PROGRAM")"
    echo "scan $(TORVELIN_MARK_PICTURE_FRAME=1 XDG_STATE_HOME="$WORK/empty-state" XDG_CONFIG_HOME="$WORK/config" \
        "$probe" --mark "torvelin: picture shown" "$PROGRAM" "$WORK/a4.bmp")"
    mkdir -m 700 -p "$left"
    printf 'pid 1 started 0' >"$left/RUN.LOCK"
    echo "recovery $(XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config" "$probe" "$PROGRAM")"
done
RUN
WORK="$work" RUNS="$runs" PROGRAM="$PWD/$build/desktop/torvelin" \
    timeout --kill-after=5 $((70 * runs + 30)) \
    xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/measure.sh" 2>/dev/null >"$work/results"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for what in floor program scan recovery; do
    shown=$(awk -v w="$what" '$1 == w { print $2 }' "$work/results" | median)
    painted=$(awk -v w="$what" '$1 == w { print $3 }' "$work/results" | median)
    rss=$(awk -v w="$what" '$1 == w { print $4 / 1024 }' "$work/results" | median)
    printf '%-8s shown %7.1f ms   first paint %7.1f ms   resident %6.1f MiB' "$what" "$shown" "$painted" "$rss"
    if [ "$what" = scan ]; then
        printf '   scan shown %7.1f ms' "$(awk '$1 == "scan" { print $5 }' "$work/results" | median)"
    fi
    printf '\n'
done
