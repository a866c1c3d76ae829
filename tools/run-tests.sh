#!/usr/bin/env bash
# Installs the dependencies, builds with warnings as errors and runs every
# test: the core's unit tests, the widget tests and the tests in the real GIMP.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" -DPELLISAND_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
