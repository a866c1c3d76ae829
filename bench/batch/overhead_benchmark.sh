#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the checks and the flushing cost: the same 12 MP JPEGs through two
# builds of pellisand-batch (say, before and after a change), rounds taken
# in turn so that both see the same load, the best round of each printed
# with the ratio.
#   overhead_benchmark.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [FILES] [ROUNDS]
set -euo pipefail
before=$(realpath "$1")/src/batch/pellisand-batch
after=$(realpath "$2")/src/batch/pellisand-batch
files=${3:-50}
rounds=${4:-3}
work=$(mktemp -d "${PELLISAND_BENCH_DIR:-/tmp}/pellisand-overhead-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# One noisy photo-like picture under many names, as in batch_benchmark.sh.
convert -seed 3 -size 1000x750 plasma:fractal -resize 4000x3000 -attenuate 0.3 +noise Gaussian -quality 90 base.jpg
mkdir photos
for ((i = 0; i < files; i++)); do cp base.jpg "photos/$i.jpg"; done

seconds() {  # the run's own time from its summary
  rm -rf out
  "$1" --gauss -o out photos 2>&1 | tail -n 1 | sed -E 's/.* in ([0-9.]+) s.*/\1/'
}
best_before=999999 best_after=999999
for ((r = 1; r <= rounds; r++)); do
  b=$(seconds "$before")
  a=$(seconds "$after")
  printf 'round %d: before %7.2f s, after %7.2f s\n' "$r" "$b" "$a"
  best_before=$(awk -v x="$b" -v y="$best_before" 'BEGIN { print x < y ? x : y }')
  best_after=$(awk -v x="$a" -v y="$best_after" 'BEGIN { print x < y ? x : y }')
done
awk -v b="$best_before" -v a="$best_after" -v n="$files" \
  'BEGIN { printf "best: before %.2f s, after %.2f s, %d files: %+.1f %%\n", b, a, n, (a - b) / b * 100 }'
