#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Throughput of pellisand-batch on photos of 4000 x 3000, half JPEG and half
# 16-bit PNG: the built-in engine at each job count (the fastest becomes the
# default), and the GIMP route on JPEGs, as the figures in
# docs/performance.md were taken. Prints one line per run:
# files, seconds, files per second and the per-file decode, compute and
# encode the tool measured.
#   batch_benchmark.sh BUILD_DIR [FILES] [GIMP_FILES] [JOB_COUNTS...]
set -euo pipefail
build=$(realpath "$1")
files=${2:-50}
gimp_files=${3:-10}
shift $(($# < 3 ? $# : 3))
job_counts=("$@")
[[ ${#job_counts[@]} -gt 0 ]] || job_counts=(1 2 3 4 6 8)
batch=$build/src/batch/pellisand-batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One noisy photo-like picture, copied under many names: making each file
# anew would take longer than the runs (a 16-bit PNG alone takes 14 s).
convert -seed 3 -size 1000x750 plasma:fractal -resize 4000x3000 -attenuate 0.3 +noise Gaussian -depth 8 base.png
convert base.png -quality 90 base.jpg
convert base.png -depth 16 PNG48:base16.png
mkdir photos jpegs
for ((i = 0; i < files; i++)); do
  if ((i % 2)); then cp base16.png "photos/$i.png"; else cp base.jpg "photos/$i.jpg"; fi
done
for ((i = 0; i < gimp_files; i++)); do cp base.jpg "jpegs/$i.jpg"; done

report() {  # label, then the run's summary line
  local label=$1 summary=$2 count seconds
  count=$(sed -E 's/.*: ([0-9]+) file\(s\) written.*/\1/' <<<"$summary")
  seconds=$(sed -E 's/.* in ([0-9.]+) s.*/\1/' <<<"$summary")
  printf '%-28s %3d files %8.1f s %6.3f files/s  %s\n' "$label" "$count" "$seconds" \
    "$(awk -v n="$count" -v s="$seconds" 'BEGIN { print n / s }')" "$(grep -o '(per file.*' <<<"$summary")"
}

for jobs in "${job_counts[@]}"; do
  report "built-in --jobs $jobs" "$("$batch" --gauss --jobs "$jobs" -o "out-$jobs" photos 2>&1 | tail -n 1)"
done
report "built-in default" "$("$batch" --gauss -o out-default photos 2>&1 | tail -n 1)"
report "built-in, JPEG, --jobs 1" "$("$batch" --gauss --jobs 1 -o out-jpeg jpegs 2>&1 | tail -n 1)"
report "built-in, JPEG, default" "$("$batch" --gauss -o out-jpeg-default jpegs 2>&1 | tail -n 1)"
report "--gimp, JPEG" "$("$batch" --gimp --gauss -o out-gimp jpegs 2>&1 | grep 'file(s) written')"
