#!/usr/bin/env bash
# Whole-process start and trace times of torvelin-cli beside potrace, in one
# run with hyperfine:
# - on the 800 x 300 one-bit airfoil of the test data:
#     torvelin-cli --open-image F --recognise --export-dat OUT
#     potrace -b dxf -o OUT F
#   and the bare starts (torvelin-cli --print, potrace --version);
# - on an A4 page at 600 dpi (4960 x 7016) of a real profile, made here:
#   the whole way from a grey JPEG,
#     torvelin-cli --open-picture A4.jpg --trace 160 --export-dat OUT
#     convert A4.jpg pbm:- | potrace -b dxf -o OUT
#   and the tracing part alone on the one-bit page (PBM, and the BMP the
#   bitmap open reads).
# Usage: bench/cli_vs_potrace.sh [path/to/torvelin-cli]   (default build/cli/torvelin-cli)
# RUNS and A4_RUNS set the number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
cli="$(realpath "${1:-build/cli/torvelin-cli}")"
picture="$root/tests/data/images/clarky-800x300.bmp"

missing=()
for tool in potrace hyperfine convert; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ "${#missing[@]}" -gt 0 ]; then
    source .ci/setup
    torvelin_install "${missing[@]/convert/imagemagick}"
fi
[ -x "$cli" ] || { echo "no torvelin-cli at $cli (build first)" >&2; exit 1; }
profile_bmp="$(dirname "$cli")/../desktop/torvelin-profile-bmp"
[ -x "$profile_bmp" ] || { echo "no torvelin-profile-bmp beside the build (cmake --build build --target torvelin-profile-bmp)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$picture" "$work/wing.bmp"
cd "$work"
# A settings file of its own, so the user's never changes what is measured.
export HOME="$work" XDG_CONFIG_HOME="$work/config"

hyperfine --shell=none --warmup 20 --runs "${RUNS:-300}" --export-markdown "$work/result.md" \
    -n "torvelin-cli trace to .DAT" "$cli --open-image wing.bmp --recognise --export-dat out.dat" \
    -n "potrace to DXF" "potrace -b dxf -o out.dxf wing.bmp" \
    -n "torvelin-cli --print" "$cli --print" \
    -n "potrace --version" "potrace --version"
cat "$work/result.md"

# The A4 page: a 170 mm rib drawn with a one-pixel line, then scanned in grey
# (blurred a little, JPEG at quality 88) as a phone or a scanner gives it.
"$profile_bmp" "$root/tests/data/airfoils/e387.dat" A4.bmp 4960 7016 4000
convert A4.bmp -blur 0x0.8 -quality 88 A4.jpg
convert A4.bmp A4.pbm
hyperfine --warmup 0 --runs "${A4_RUNS:-3}" --export-markdown "$work/a4.md" \
    -n "torvelin-cli --open-picture A4.jpg --trace 160 --export-dat" \
    "$cli --open-picture A4.jpg --trace 160 --export-dat out.dat" \
    -n "convert A4.jpg pbm:- | potrace -b dxf" "convert A4.jpg pbm:- | potrace -b dxf -o out.dxf" \
    -n "torvelin-cli --open-picture A4.pbm --trace 160" "$cli --open-picture A4.pbm --trace 160 --export-dat out.dat" \
    -n "torvelin-cli --open-image A4.bmp --trace 160" "$cli --open-image A4.bmp --trace 160 --export-dat out.dat" \
    -n "potrace -b dxf A4.pbm" "potrace -b dxf -o out.dxf A4.pbm" \
    -n "convert A4.jpg pbm:-" "convert A4.jpg pbm:- > /dev/null"
cat "$work/a4.md"
