#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets in fuzz/ with clang, ASan and UBSan, and runs
# each for a bounded time from its committed seeds in fuzz/corpus/<target>.
# A crash, a hang, a sanitizer report or a broken property fails the run;
# the input that caused it is left in the artifacts folder.
#   PELLISAND_FUZZ_SECONDS    seconds per target (default 20)
#   PELLISAND_FUZZ_BUILD_DIR  build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

# libFuzzer ships with Debian's clang runtime, which the project's dependencies include.
bash tools/install-deps.sh

seconds=${PELLISAND_FUZZ_SECONDS:-20}
build=${PELLISAND_FUZZ_BUILD_DIR:-build-fuzz}
targets=()
for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done

CC=clang CXX=clang++ cmake -S . -B "$build" -DPELLISAND_SANITIZE=ON -DPELLISAND_FUZZ=ON \
  -DPELLISAND_TESTS=OFF -DPELLISAND_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

artifacts="$build/artifacts"
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  scratch=$(mktemp -d)
  log="$artifacts/$target.log"
  echo "run-fuzzers: $target for ${seconds} s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
      "$scratch" "fuzz/corpus/$target" >"$log" 2>&1; then
    failed+=("$target")
    grep -v -E '^(#[0-9]|dlevmar_dif)' "$log" | tail -n 40 >&2
  fi
  grep -E '^stat::number_of_executed_units' "$log" || true
  rm -rf "$scratch"
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzzers: FAILED: ${failed[*]} (inputs and logs in $artifacts)" >&2
  exit 1
fi
echo "run-fuzzers: ${#targets[@]} targets ran ${seconds} s each without a failure"
