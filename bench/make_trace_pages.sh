#!/usr/bin/env bash
# The pages bench/trace_process_pairs.py runs on, made in FOLDER: the A4 page
# at 600 dpi (4960 x 7016) of a real profile at chord 4000 as the bitmap open
# reads it (A4.bmp) and as potrace reads it (A4.pbm), the page scanned in grey
# (blurred a little, JPEG at quality 88: A4.jpg), and a 200 x 100 JPEG.
# Usage: bench/make_trace_pages.sh FOLDER [build]   (the build holds torvelin-profile-bmp)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="$1"
build="${2:-build}"
[ -x "$build/desktop/torvelin-profile-bmp" ] || cmake --build "$build" --target torvelin-profile-bmp
mkdir -p "$folder"
"$build/desktop/torvelin-profile-bmp" tests/data/airfoils/e387.dat "$folder/A4.bmp" 4960 7016 4000
convert "$folder/A4.bmp" -blur 0x0.8 -quality 88 "$folder/A4.jpg"
convert -size 200x100 xc:white -fill black -draw "ellipse 100,50 80,20 0,360" -colorspace Gray "$folder/small.jpg"
# The PBM straight from the bitmap's rows (1 is black in a PBM).
python3 - "$folder/A4.bmp" "$folder/A4.pbm" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
bits = struct.unpack_from("<I", data, 10)[0]
width, height = struct.unpack_from("<ii", data, 18)
black0 = data[54:57] == b"\0\0\0"  # colour-table entry 0
stride, used = (width + 31) // 32 * 4, (width + 7) // 8
out = bytearray(b"P4\n%d %d\n" % (width, height))
for y in range(height):
    row = bytearray(data[bits + (height - 1 - y) * stride:][:used])
    if black0:
        row = bytearray(255 - b for b in row)
    if width % 8:
        row[-1] &= (0xFF << (8 - width % 8)) & 0xFF
    out += row
open(sys.argv[2], "wb").write(out)
PY
