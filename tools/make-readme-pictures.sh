#!/usr/bin/env bash
# Makes the README's before/after picture, docs/before-after.png, from the
# bundled samples with the built-in engine of pellisand-batch: the wall
# photo with uneven light, its Gauss and Polynome results, and the Gauss
# result adjusted to the colours of samples/sandstone.png. Run it again
# whenever the filter changes, so that the picture stays true.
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
