#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The memory estimate against the peak a worker really takes: for each kind
# of file and operation, pellisand-batch's estimate (as its refusal under
# --memory 1 states it) and the largest resident size of its worker
# (GNU time's maximum RSS, one job), at two sizes, and the bytes per pixel
# measured between them. The estimate must not be below the peak.
#   memory_benchmark.sh BUILD_DIR
set -euo pipefail
batch=$(realpath "$1")/src/batch/pellisand-batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

sizes=(2000x1500 4000x3000)
for size in "${sizes[@]}"; do
  convert -seed 3 -size "$size" plasma:fractal -attenuate 0.3 +noise Gaussian -depth 8 "rgb-$size.png"
  convert "rgb-$size.png" -colorspace gray -depth 8 "grey-$size.png"
  convert "rgb-$size.png" -depth 16 "PNG48:rgb16-$size.png"
  convert "rgb-$size.png" -quality 90 "rgb-$size.jpg"
  convert "rgb-$size.png" -depth 32 -define quantum:format=floating-point "rgbf-$size.tif"
  convert "grey-$size.png" "mask-$size.png"
done

estimate_mb() {  # the estimate in MB from the refusal's "needs N UNIT"
  { "$batch" --memory 1 "$@" -o est 2>&1 || true; } | sed -nE 's/.*needs ([0-9.]+) (MB|GB).*/\1 \2/p' | head -n 1 |
    awk '{ print $2 == "GB" ? $1 * 1000 : $1 }'
  return 0
}
peak_mb() {  # the largest resident size of any process of the run, in MB
  /usr/bin/time -f %M "$batch" --jobs 1 "$@" -o out 2>&1 >/dev/null | tail -n 1 | awk '{ print $1 * 1024 / 1e6 }'
}

printf '%-34s %10s %10s %10s %10s %12s\n' case size estimate peak margin "peak B/px"
cases=("grey --gauss" "rgb --gauss" "rgb --polynome" "rgb16 --gauss" "rgbf --gauss" "rgb.jpg --gauss"
  "rgb --gauss --mask" "rgb --color --blur" "rgb16 --color --blur")
for c in "${cases[@]}"; do
  read -r kind method extra <<<"$c"
  ext=png
  [[ $kind == rgb.jpg ]] && kind=rgb ext=jpg
  [[ $kind == rgbf ]] && ext=tif
  previous=""
  for size in "${sizes[@]}"; do
    args=("$method")
    [[ $method == --color ]] && args=(--color "$kind-$size.$ext")
    [[ ${extra:-} == --mask ]] && args+=(--mask "mask-$size.png")
    [[ ${extra:-} == --blur ]] && args+=(--blur --sigma 2)
    rm -rf out est
    estimate=$(estimate_mb "${args[@]}" "$kind-$size.$ext")
    peak=$(peak_mb "${args[@]}" "$kind-$size.$ext")
    per_pixel=""
    if [[ -n $previous ]]; then
      per_pixel=$(awk -v a="$previous" -v b="$peak" 'BEGIN { print (b - a) * 1e6 / (12e6 - 3e6) }')
    fi
    printf '%-34s %10s %8s MB %8s MB %9.0f%% %12s\n' "$c" "$size" "$estimate" "$peak" \
      "$(awk -v e="$estimate" -v p="$peak" 'BEGIN { print (e - p) / p * 100 }')" "$per_pixel"
    previous=$peak
  done
done
