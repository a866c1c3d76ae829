#!/usr/bin/env bash
# Installs the dependencies, builds with warnings as errors and runs every
# test: the sanitizer build of the unit tests and host tests, the fuzzers for
# a bounded time, then the whole suite (the core's unit tests, the widget
# tests and the tests in the real GIMP 2.10), then the GIMP 3 build and its
# tests in a Debian 13 chroot, whose summary closes the output.
#   PELLISAND_QUICK=1  skip the sanitizer build and the fuzzers
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
if [[ ${PELLISAND_QUICK:-0} != 1 ]]; then
  bash tools/run-sanitizers.sh --host
  bash tools/run-fuzzers.sh
fi
# The GIMP 3 suite runs in a Debian 13 chroot (tools/gimp3-chroot.sh). Made
# first, so that a skip notice does not come after the summaries; without
# network it is skipped, except in CI.
gimp3=ready
bash tools/gimp3-chroot.sh create || gimp3=$?
if [[ $gimp3 != ready ]]; then
  if [[ ${CI:-} == true || $gimp3 != 3 ]]; then
    echo "run-tests: the GIMP 3 chroot could not be made (status $gimp3)" >&2
    exit 1
  fi
  echo "run-tests: SKIPPING the GIMP 3 suite: its chroot could not be made (no network?)"
fi

build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" -DPELLISAND_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
failed=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" 2>&1 | tee "$logs/gimp2" || failed=1
if [[ $gimp3 == ready ]]; then
  echo "run-tests: the GIMP 3 suite"
  bash tools/gimp3-chroot.sh run -- bash tools/run-gimp3-tests.sh 2>&1 | tee "$logs/gimp3" || failed=1
fi
# Both suites' summaries, last, so that neither scrolls out of sight.
summary() { grep -h 'tests passed' "$logs/$1" 2>/dev/null || echo "no summary (the build failed?)"; }
echo "run-tests: GIMP 2.10 suite: $(summary gimp2)"
[[ $gimp3 == ready ]] && echo "run-tests: GIMP 3 suite: $(summary gimp3)"
exit "$failed"
