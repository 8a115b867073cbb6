#!/usr/bin/env bash
# Whole-process start and trace times of torvelin-cli beside potrace, in one
# run with hyperfine, on the 800 x 300 one-bit airfoil of the test data:
#   torvelin-cli --open-image F --recognise --export-dat OUT
#   potrace -b dxf -o OUT F
# and the bare starts (torvelin-cli --print, potrace --version).
# Usage: bench/cli_vs_potrace.sh [path/to/torvelin-cli]   (default build/cli/torvelin-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
cli="$(realpath "${1:-build/cli/torvelin-cli}")"
picture="$root/tests/data/images/clarky-800x300.bmp"

missing=()
for tool in potrace hyperfine; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ "${#missing[@]}" -gt 0 ]; then
    source .ci/setup
    torvelin_install "${missing[@]}"
fi
[ -x "$cli" ] || { echo "no torvelin-cli at $cli (build first)" >&2; exit 1; }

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
