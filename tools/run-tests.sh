#!/usr/bin/env bash
# Installs the dependencies, builds with warnings as errors and runs every
# test: the sanitizer build of the unit tests and host tests, the fuzzers for
# a bounded time, then the whole suite (the core's unit tests, the widget
# tests and the tests in the real GIMP), whose summary closes the output.
#   PELLISAND_QUICK=1  skip the sanitizer build and the fuzzers
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
if [[ ${PELLISAND_QUICK:-0} != 1 ]]; then
  bash tools/run-sanitizers.sh --host
  bash tools/run-fuzzers.sh
fi
build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" -DPELLISAND_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
