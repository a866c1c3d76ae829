#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the dependencies, builds with warnings as errors and runs every
# test: the sanitizer build of the unit tests and host tests, the fuzzers for
# a bounded time, then the whole suite (the core's unit tests, the widget
# tests and the tests in the real GIMP 2.10), then the GIMP 3 build and its
# tests in GIMP 3.0 and in GIMP 3.2, each in a chroot of its own; the
# suites' summaries close the output.
#   PELLISAND_QUICK=1  skip the sanitizer build and the fuzzers
#   --packages         instead: build the Debian packages and test them as a
#                      user installs them (tools/test-packages.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ ${1:-} == --packages ]] && exec bash tools/test-packages.sh

bash tools/install-deps.sh
if [[ ${PELLISAND_QUICK:-0} != 1 ]]; then
  bash tools/run-sanitizers.sh --host
  bash tools/run-fuzzers.sh
fi
# The GIMP 3 suite runs in two chroots: Debian 13 with GIMP 3.0 and Debian
# testing with GIMP 3.2 (tools/gimp3-chroot.sh). They are made first, so
# that a skip notice does not come after the summaries; without network
# they are skipped, except in CI.
suites=(trixie testing)
ready=()
for suite in "${suites[@]}"; do
  made=0
  bash tools/gimp3-chroot.sh --suite "$suite" create || made=$?
  if [[ $made == 0 ]]; then
    ready+=("$suite")
  elif [[ ${CI:-} == true || $made != 3 ]]; then
    echo "run-tests: the GIMP 3 chroot of $suite could not be made (status $made)" >&2
    exit 1
  else
    echo "run-tests: SKIPPING the GIMP 3 suite of $suite: its chroot could not be made (no network?)"
  fi
done

build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" -DPELLISAND_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
failed=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" 2>&1 | tee "$logs/gimp2" || failed=1
# One after the other: the dialog tests of both use the same X displays.
for suite in "${ready[@]}"; do
  echo "run-tests: the GIMP 3 suite in $suite"
  bash tools/gimp3-chroot.sh --suite "$suite" run -- bash tools/run-gimp3-tests.sh 2>&1 | tee "$logs/$suite" || failed=1
done
# Every suite's summary, last, so that none scrolls out of sight.
summary() { grep -h 'tests passed' "$logs/$1" 2>/dev/null || echo "no summary (the build failed?)"; }
echo "run-tests: GIMP 2.10 suite: $(summary gimp2)"
for suite in "${ready[@]}"; do
  release=$(sed -n 's/^run-gimp3-tests: GIMP //p' "$logs/$suite" | head -n1)
  echo "run-tests: GIMP ${release:-3 ($suite)} suite: $(summary "$suite")"
done
exit "$failed"
