#!/usr/bin/env bash
# Builds the Debian package in a clean build folder and checks it with lintian.
# Usage: packaging/build-deb.sh [BUILD_DIR]   (default build-deb/)
# Prints the path of the .deb on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-deb}"
jobs="${TORVELIN_JOBS:-$(nproc)}"

rm -rf "$build"
# Debian's hardening, as its own packages are built: stack protector, source
# fortification, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# The prefix /usr puts the picture module in the multiarch library folder
# the programs are built to look in.
# The package always holds the JPEG and PNG module: its build needs
# libjpeg62-turbo-dev and libpng-dev (the package then depends on their
# libraries, found by dpkg-shlibdeps).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DTORVELIN_TESTS=OFF -DTORVELIN_BENCH=OFF -DTORVELIN_PICTURE_DIRECT_REQUIRED=ON >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/torvelin_*.deb)"

# Errors fail the build; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" || {
    echo "lintian found errors in $deb" >&2
    exit 1
}
echo "$deb"
