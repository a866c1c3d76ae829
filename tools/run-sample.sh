#!/usr/bin/env bash
# Installs the dependencies, builds and installs the plug-in into the user's
# GIMP 2.10 plug-in folder, and runs the high-pass on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" -DPELLISAND_TESTS=OFF -DPELLISAND_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target pellisand
cmake --install "$build"
tools/pellisand-batch --polynome -o out samples/wall.png
tools/pellisand-batch --gauss --sigma 32 -o out/gauss samples/wall.png
