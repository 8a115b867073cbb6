#!/usr/bin/env bash
# Runs every case of cli-cases.txt with the Linux torvelin-cli and with
# torvelin-cli.exe under Wine, and fails on the first difference; then shows
# that an export which fails half-way (a file-size limit) leaves the existing
# file untouched under Wine as on Linux.
# Usage: compare-cli.sh LINUX_CLI WINDOWS_EXE WINE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../data"
linux="$(realpath "$1")"
exe="$(realpath "$2")"
wine="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

inputs() {
    mkdir -p "$1/sub"
    cp "$data/airfoils/clarky.dat" "$data/airfoils/n0012.dat" "$data/airfoils/e387.dat" "$data/dxf/profile.dxf" "$1/"
    cp "$data/images/clarky-800x300.bmp" "$1/wing.bmp"
}

# run DIR CLI... ARGS: runs in DIR, keeps status, stdout and stderr beside it.
run() {
    local dir="$1"
    shift
    local status=0
    (cd "$dir" && "$@" >"$dir.out" 2>"$dir.err") || status=$?
    echo "$status" >"$dir.status"
}

failed=0
cases=0
while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    read -r -a words <<<"$line"
    name="${words[0]}"
    args=("${words[@]:1}")
    inputs "$work/$name-linux"
    inputs "$work/$name-windows"
    HOME="$work" XDG_CONFIG_HOME="$work/config" run "$work/$name-linux" "$linux" "${args[@]}"
    run "$work/$name-windows" "$wine" "$exe" "${args[@]}"
    cases=$((cases + 1))
    same=1
    for part in out err status; do
        cmp -s "$work/$name-linux.$part" "$work/$name-windows.$part" || { same=0; echo "$name: standard $part differs"; diff <(od -c "$work/$name-linux.$part") <(od -c "$work/$name-windows.$part") | head -n 20; }
    done
    if ! diff -r "$work/$name-linux" "$work/$name-windows" >"$work/$name.diff"; then
        same=0
        echo "$name: files differ"
        head -n 20 "$work/$name.diff"
    fi
    if [ "$same" -eq 1 ]; then
        echo "same: $name ($(find "$work/$name-linux" -type f -newer "$work/$name-linux/wing.bmp" | wc -l) files written, exit $(cat "$work/$name-linux.status"))"
    else
        failed=1
    fi
done <"$here/cli-cases.txt"

# A write that fails half-way: the export of 3000 points (about 50 KB) under
# an 8 KB file-size limit, SIGXFSZ ignored so the write itself reports it.
for side in linux windows; do
    dir="$work/limit-$side"
    mkdir -p "$dir"
    awk 'BEGIN { for (i = 0; i < 3000; i++) printf "%.5f %.5f\n", i / 2999, 0.1 * sin(6.28 * i / 2999) }' >"$dir/big.dat"
    printf 'good\r\n' >"$dir/good.DAT"
    if [ "$side" = linux ]; then cli=("$linux"); else cli=("$wine" "$exe"); fi
    (trap '' XFSZ; ulimit -f 8; HOME="$work" XDG_CONFIG_HOME="$work/config" run "$dir" "${cli[@]}" --open-dat big.dat --export-dat good.dat)
    # The open is journalled, so its snapshot meets the limit first and says so.
    if [ "$(cat "$dir.status")" != 1 ] || [ "$(tail -n 1 "$dir.err")" != "TorVelin: Write failed : good.DAT" ] ||
        [ "$(grep -c '' "$dir.err")" != 2 ] || ! head -n 1 "$dir.err" | grep -q '^TorVelin: Write failed : .*TEMP0000\.TVL$' ||
        [ "$(od -An -c "$dir/good.DAT" | tr -s ' ')" != " g o o d \r \n" ] || [ "$(ls -A "$dir" | wc -l)" != 2 ]; then
        echo "$side: the failed export did not leave good.DAT untouched (status $(cat "$dir.status"): $(cat "$dir.err"))"
        ls -la "$dir"
        failed=1
    else
        echo "same: failed export keeps the existing file ($side)"
    fi
done

# The cross-build has no picture module (no Qt for Windows): --open-picture
# says so in one line, the run fails, and nothing else is touched.
dir="$work/no-module"
inputs "$dir"
run "$dir" "$wine" "$exe" --open-picture wing.bmp --print
if [ "$(cat "$dir.status")" != 1 ] ||
    [ "$(cat "$dir.err")" != "torvelin-cli: --open-picture needs the picture module: torvelin_picture.dll not found" ] ||
    [ "$(cat "$dir.out")" != "$(printf 'OffsetZero 10 300 0\nOffsetImage 0 0')" ]; then
    echo "windows: --open-picture without its module: status $(cat "$dir.status"), $(cat "$dir.err")"
    failed=1
else
    echo "same: --open-picture without its module says so in one line (windows)"
fi

echo "$cases cases compared"
exit "$failed"
