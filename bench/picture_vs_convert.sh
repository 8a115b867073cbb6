#!/usr/bin/env bash
# Whole process, side by side in one hyperfine run: an A4 600 dpi grey JPEG
# (4960 x 7016) turned into the one-bit bitmap by torvelin-cli --open-picture
# (decoding included) and by ImageMagick's convert with a fixed threshold.
# Usage: bench/picture_vs_convert.sh [BUILD_DIR] (default build); RUNS=N.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$PWD/$build/cli/torvelin-cli"
runs="${RUNS:-3}"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
page="$work/a4.jpg"
# A grey page with an outline, a caption and grain, as a scanner gives it.
convert -size 4960x7016 xc:white -fill none -stroke black -strokewidth 6 \
    -draw "ellipse 2480,3000 2000,400 0,360" -stroke none -fill gray20 -pointsize 120 \
    -draw "text 600,4000 'Profile, chord 4000 px'" -attenuate 0.6 +noise Gaussian \
    -colorspace Gray -quality 90 "$page"
identify "$page"

hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/result.md" \
    -n "torvelin-cli --open-picture" "'$cli' --open-picture '$page'" \
    -n "convert -threshold 50%" "convert '$page' -colorspace Gray -threshold 50% '$work/out.pbm'"
cat "$work/result.md"
