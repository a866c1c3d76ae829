#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures from the bundled samples with the built-in
# engine of pellisand-batch: docs/before-after.png (the wall photo with
# uneven light, its Gauss and Polynome results, and the Gauss result
# adjusted to the colours of samples/sandstone.png) and docs/tile.png (a
# tile of the wall, repeated 2 x 2, before and after a Gauss high-pass
# without and with --tile). Run it again whenever the filter changes, so
# that the pictures stay true.
#   PELLISAND_BUILD_DIR  build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target pellisand-batch >/dev/null
batch=$build/src/batch/pellisand-batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$batch" --gauss --sigma 32 -o "$work/gauss" samples/wall.png >/dev/null 2>&1
"$batch" --polynome -o "$work/polynome" samples/wall.png >/dev/null 2>&1
"$batch" --color samples/sandstone.png -o "$work/color" "$work/gauss/wall.png" >/dev/null 2>&1

# One row of labelled panels; no time stamps in the PNG, so that the same
# pixels give the same file.
montage -font DejaVu-Sans -pointsize 15 -background white -geometry 320x240+6+6 -tile 5x1 \
  -label 'Photo, uneven light' samples/wall.png \
  -label 'Gauss, sigma 32' "$work/gauss/wall.png" \
  -label 'Polynome' "$work/polynome/wall.png" \
  -label 'Template' samples/sandstone.png \
  -label "Gauss, the template's colours" "$work/color/wall.png" \
  -depth 8 -strip -define png:exclude-chunks=date,time docs/before-after.png
echo "make-readme-pictures: docs/before-after.png"

# A tile that repeats without a seam: a corner of the wall mirrored both
# ways, under light that also repeats (a wave of the tile's period, brighter
# on one side of each edge than on the other).
convert samples/wall.png -crop 96x72+0+0 +repage \( +clone -flop \) +append \( +clone -flip \) -append \
  \( -size 192x144 xc: -fx '0.6 + 0.4 * sin(2 * pi * i / w + 0.8) * cos(2 * pi * j / h - 0.5)' \) \
  -compose multiply -composite -depth 8 -strip "$work/tile.png"
"$batch" --gauss --sigma 24 -o "$work/edges" "$work/tile.png" >/dev/null 2>&1
"$batch" --gauss --sigma 24 --tile -o "$work/wrapped" "$work/tile.png" >/dev/null 2>&1
repeated() { convert "$1" \( +clone \) +append \( +clone \) -append "$2"; }
repeated "$work/tile.png" "$work/tile-2x2.png"
repeated "$work/edges/tile.png" "$work/edges-2x2.png"
repeated "$work/wrapped/tile.png" "$work/wrapped-2x2.png"
montage -font DejaVu-Sans -pointsize 15 -background white -geometry 384x288+6+6 -tile 3x1 \
  -label 'A tile, repeated 2 x 2' "$work/tile-2x2.png" \
  -label 'Gauss: seams where the tiles meet' "$work/edges-2x2.png" \
  -label 'Gauss with --tile: still tiles' "$work/wrapped-2x2.png" \
  -depth 8 -strip -define png:exclude-chunks=date,time docs/tile.png
echo "make-readme-pictures: docs/tile.png"
