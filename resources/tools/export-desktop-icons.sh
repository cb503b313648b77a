#!/bin/sh
# Regenerates the desktop's PNG copies of the program icon from icons/memovane.svg.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$here/icons/hicolor/$size"
    rsvg-convert -w "$size" -h "$size" -o "$here/icons/hicolor/$size/memovane.png" "$here/icons/memovane.svg"
done
